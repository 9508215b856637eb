#include "base/registry.h"

#include <sddl.h>

#include "base/text.h"
#include "common/run_keys.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

namespace {

void SetDacl(const RegistryKey& key, const std::string& text) {
    LocalMemory descriptor;
    REQUIRE(ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1, descriptor.Receive(),
                                                                 nullptr));
    REQUIRE(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get()) == ERROR_SUCCESS);
}

std::vector<AccessEntry> EntriesOfKey(const RegistryKey& key) {
    std::vector<BYTE> descriptor(0x10000);
    auto size = static_cast<DWORD>(descriptor.size());
    REQUIRE(RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size) == ERROR_SUCCESS);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* list = nullptr;
    GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted);
    return list ? EntriesOf(*list) : std::vector<AccessEntry>();
}

}  // namespace

TEST_CASE("the stored account and the start values come and go") {
    CHECK(ReadAuthority().anotherAuthority.empty());
    REQUIRE(WriteAuthority({"ON", "表", "user", "password"}));
    const RegistryKey key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TARVO\\VRX\\KW\\Authority", KEY_ALL_ACCESS);
    CHECK(key.Text("Username") == "user");
    RegSetValueExA(key.Get(), "Password", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("x"), 2);
    CHECK(ReadAuthority().domain == "表");
    CHECK(ReadAuthority().password == "");
    CHECK(DeleteAuthority());
    CHECK(ReadAuthority().username.empty());

    REQUIRE(WriteRunValue("a", "x"));
    REQUIRE(WriteRunOnceValue("b", "y"));
    CHECK((RunValueExists("a") && RunOnceValueExists("b") && !RunOnceValueExists("a")));
    CHECK((DeleteRunValue("a") && DeleteRunOnceValue("b")));
    CHECK_FALSE((RunValueExists("a") || RunOnceValueExists("b")));
}

TEST_CASE("granting and revoking touch nothing but their own entry") {
    // Everyone's own rights, and more unknown accounts than a small buffer would hold.
    std::string dacl = "D:(A;CI;KA;;;BA)(A;CI;KR;;;WD)";
    for (int i = 0; i < 40; ++i) dacl += "(A;;KR;;;S-1-5-21-1-2-3-" + std::to_string(2000 + i) + ")";
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_ALL_ACCESS);
    SetDacl(key, dacl);
    const auto before = EntriesOfKey(key);
    REQUIRE(before.size() == 42);
    SetDacl(key, dacl + "(A;OI;KA;;;WD)");
    const auto granted = EntriesOfKey(key);
    SetDacl(key, dacl);

    for (int time = 0; time < 2; ++time) CHECK(SetRunKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Grant));
    CHECK((EntriesOfKey(key) == granted));
    for (int time = 0; time < 2; ++time) CHECK(SetRunKeyAccess(kEveryone, GENERIC_ALL, AccessChange::Revoke));
    CHECK((EntriesOfKey(key) == before));
    CHECK_FALSE(SetRunKeyAccess("no such account", 0, AccessChange::Grant));
    CHECK(GetAccountSid(std::getenv("USERNAME")).has_value());
}

TEST_CASE("a protected DACL stays protected") {
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunKey, KEY_ALL_ACCESS);
    SetDacl(key, "D:P(A;CI;KA;;;BA)");
    CHECK(SetRunKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Grant));
    std::vector<BYTE> descriptor(4096);
    auto size = static_cast<DWORD>(descriptor.size());
    REQUIRE(RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size) == ERROR_SUCCESS);
    CHECK((reinterpret_cast<SECURITY_DESCRIPTOR_RELATIVE*>(descriptor.data())->Control & SE_DACL_PROTECTED));
}

TEST_CASE("a key without a DACL stays open to all") {
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kRunOnceKey, KEY_ALL_ACCESS);
    SECURITY_DESCRIPTOR open;
    InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);
    REQUIRE(RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &open) == ERROR_SUCCESS);
    CHECK(SetRunOnceKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Grant));
    CHECK(EntriesOfKey(key).empty());
    CHECK(SetRunOnceKeyAccess(kEveryone, KEY_ALL_ACCESS, AccessChange::Revoke));
    CHECK(WriteRunOnceValue("still", "writable"));
}
