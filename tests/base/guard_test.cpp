#include <vector>

#include "base/access_list.h"
#include "base/file.h"
#include "base/handle.h"
#include "base/install_guard.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("the install guard spans the sessions wherever the system knows global names") {
    using enum WindowsRelease;
    constexpr char kGlobal[] = "Global\\TARVO_KITWRIGHT";
    constexpr char kPlain[] = "TARVO_KITWRIGHT";
    const struct {
        WindowsVersion windows;
        bool isNt4TerminalServer;
        const char* name;
    } cases[] = {
        {{.release = Win95, .major = 4}, false, kPlain},  {{.release = Win98, .major = 4}, false, kPlain},
        {{.release = Me, .major = 4}, false, kPlain},     {{.release = Nt4, .major = 4}, false, kPlain},
        {{.release = Nt4, .major = 4}, true, kGlobal},    {{.release = Win2000, .major = 5}, false, kGlobal},
        {{.release = Xp, .major = 5}, false, kGlobal},    {{.release = Server2003, .major = 5}, false, kGlobal},
        {{.release = Vista, .major = 6}, false, kGlobal}, {{.release = Other, .major = 6}, false, kGlobal},
        {{.release = Other, .major = 3}, false, kPlain},
    };
    for (const auto& [windows, isNt4TerminalServer, name] : cases) {
        CAPTURE(static_cast<int>(windows.release));
        CAPTURE(isNt4TerminalServer);
        CHECK(InstallGuardName(windows, isNt4TerminalServer) == name);
    }
}

TEST_CASE("an install runs while anybody holds the guard") {
    CHECK_FALSE(IsInstallRunning());
    {
        // As a wizard of another session holds it on Windows XP, which the tests are.
        const KernelHandle guard(CreateMutexA(nullptr, FALSE, "Global\\TARVO_KITWRIGHT"));
        REQUIRE(guard);
        CHECK(IsInstallRunning());
    }
    CHECK_FALSE(IsInstallRunning());
}

TEST_CASE("an image's mark is the same for every spelling of its folder, and another folder's differs") {
    const std::string mark = ImageMarkName("C:\\Temp\\QZInst\\");
    CHECK(mark.starts_with("Global\\TARVO_KITWRIGHT_IMAGE_"));
    CHECK(ImageMarkName("c:\\temp\\qzinst") == mark);
    CHECK(ImageMarkName("C:\\Temp\\QZInst0") != mark);
    CHECK(ImageMarkName("C:\\Temp\\表\\") != ImageMarkName("C:\\Temp\\ソ\\"));

    // A folder that is there is told by what it is, under each of its names.
    const std::string image = NewFolder() + "A long image name\\";
    REQUIRE(CreateFolders(image));
    const std::string other = NewFolder();
    const KernelHandle held(CreateMutexA(nullptr, FALSE, ImageMarkName(image).c_str()));
    REQUIRE(held);
    for (const std::string& spelling : {RootDriveSpelling(image), ShortSpelling(image), MapDrive('S', image)}) {
        CAPTURE(spelling);
        CHECK(ImageMarkName(spelling) == ImageMarkName(image));
        CHECK(IsImageInUse(spelling));
    }
    CHECK(ImageMarkName(other) != ImageMarkName(image));
    CHECK_FALSE(IsImageInUse(other));
}

TEST_CASE("only the runner's account, Administrators and the system may answer for a wizard") {
    const std::string image = NewFolder();
    const KernelHandle report = CreateClaimReport(image, GuardClaim::Held);
    REQUIRE(report);
    DWORD size = 0;
    GetKernelObjectSecurity(report.Get(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    REQUIRE(GetKernelObjectSecurity(report.Get(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* list = nullptr;
    REQUIRE(GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted));
    // A missing or null DACL lets anyone set the event.
    REQUIRE(present);
    REQUIRE(list != nullptr);
    constexpr ACCESS_MASK kReport = EVENT_MODIFY_STATE | SYNCHRONIZE;
    const std::vector<AccessEntry> expected = {
        MakeAllowedEntry(ProcessUserSid().value(), kReport, 0),
        MakeAllowedEntry(NtAuthoritySid({SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}), kReport, 0),
        MakeAllowedEntry(NtAuthoritySid({SECURITY_LOCAL_SYSTEM_RID}), kReport, 0),
    };
    CHECK((EntriesOf(*list) == expected));
    // The system's own SIDs for the two.
    SID_IDENTIFIER_AUTHORITY nt = {SECURITY_NT_AUTHORITY};
    PSID system = nullptr;
    PSID administrators = nullptr;
    REQUIRE(AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system));
    REQUIRE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                     &administrators));
    CHECK(EqualSid(system, NtAuthoritySid({SECURITY_LOCAL_SYSTEM_RID}).data()));
    CHECK(EqualSid(administrators, NtAuthoritySid({SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}).data()));
    FreeSid(system);
    FreeSid(administrators);

    // The wizard, an administrator, still tells its runner.
    ReportClaim(image, GuardClaim::Held);
    CHECK(WaitForSingleObject(report.Get(), 0) == WAIT_OBJECT_0);
}
