#include "base/file.h"
#include "base/text.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "install/bindings/device_search.h"
#include "install/description/candidates.h"
#include "install/description/post_install_actions.h"
#include "install/description/setup_description.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

/// Of two equal keys the first counts, so `keys` overrides the rest.
std::string Component(const std::string& keys) {
    return "[Component.A]\n" + keys + "\nComponentName=A\nComponentKind=K\nSupportOS=Win2k\nSetup=KWQZ.exe\n";
}

Strings Describe(const std::optional<CFoundDeviceRegistry>& devices) {
    Strings rows;
    for (const auto& device : devices.value())
        rows.push_back(Join(Strings{device.modelName, device.address, device.comment, device.portKind}, "/"));
    return rows;
}

}  // namespace

TEST_CASE("values come from the value files by system and language, again when the item runs") {
    const std::string folder = StartRun("JAPANESE");
    PutFile(folder + "KWLNGJPN.IRC", "[Component.A]\nComponentName=表\nComponentName.Win95=no\n");
    PutFile(folder + "KWDAT.IRC",
            "[Component.A]\nSilent.Win2k=%LANGUAGE_ID%\nSilent.Win2k.DEUTSCH=de %LANGUAGE_ID% %INSTMSGPARAM%\n");
    const CSetupDescription description(
        PutFile(folder + "KW.DSC", Component("ComponentName=export_lang\nSilent=EXPORT_DAT\nDiskSize=EXPORT_DAT\nQuick="
                                             "\nSupportLanguage=JAPANESE,DEUTSCH")));
    REQUIRE_FALSE(description.IsLoadFailed());
    InstallItem& item = *GetInstallList().begin();
    CHECK(Strings{item.asRead.componentName, item.asRead.quick, item.asRead.custom} ==
          Strings{"export_lang", "", "OFF"});
    CHECK(Strings{item.resolved.componentName, item.resolved.silent, item.resolved.diskSize, item.resolved.quick} ==
          Strings{"表", "0411", "0", "OFF"});

    item.language = "DEUTSCH";
    GetAppContext().SetEngineWindow(reinterpret_cast<HWND>(0x12));
    description.ResolveItem(item);
    CHECK(item.resolved.silent == "de 0407 +W:00000012 +M:00000");
}

TEST_CASE("a component's language, and whether it is offered") {
    CHECK(ChooseLanguage("DANSK", "ENGLISH,JAPANESE", "ENGLISH", "JAPANESE") == "ENGLISH");
    CHECK(ChooseLanguage("DANSK", "ENGLISH,JAPANESE", "FRANCAIS", "JAPANESE") == "JAPANESE");
    CHECK(ChooseLanguage("DANSK", "ENGLISH", "FRANCAIS", "") == "DANSK");
    CHECK(ChooseLanguage("NoCandidate", "JAPANESE", "ENGLISH", "JAPANESE") == "");

    const ComponentValues base{.componentKind = "Driver",
                               .quick = "OFF",
                               .administrators = "ON",
                               .supportOs = "Win95,Win2k",
                               .supportLanguage = "JAPANESE"};
    const CandidateRun run{RunMode::Component, "ENGLISH", "Win2k", true, ""};
    const auto offered = [&](void (*change)(ComponentValues&, CandidateRun&)) {
        ComponentValues component = base;
        CandidateRun changed = run;
        change(component, changed);
        return IsComponentCandidate(component, changed);
    };
    CHECK(offered([](auto&, auto& r) { r.kinds = "Utility, driver"; }));
    CHECK(offered([](auto& c, auto& r) { r.isAdmin = false, c.administrators = "off"; }));
    CHECK(offered([](auto& c, auto& r) { r.mode = RunMode::Quick, r.kinds = "other", c.quick = "on"; }));
    CHECK_FALSE(offered([](auto&, auto& r) { r.kinds = "Utility"; }));
    CHECK_FALSE(offered([](auto&, auto& r) { r.isAdmin = false; }));
    CHECK_FALSE(offered([](auto&, auto& r) { r.osKeyword = "Winnt4"; }));
    CHECK_FALSE(offered([](auto&, auto& r) { r.mode = RunMode::Quick; }));
    CHECK_FALSE(offered([](auto& c, auto&) { c.defaultLanguage = "NOCANDIDATE"; }));
}

TEST_CASE("each fault of a component has its error") {
    const std::string folder = StartRun();
    const std::pair<const char*, std::optional<Error>> cases[] = {
        {"", std::nullopt},
        {"SupportOS=Win95", Error::NoComponent},
        {"ComponentName=", Error::NoName},
        {"ComponentKind=", Error::NoKind},
        {"SupportOS=Win2k,Linux", Error::SupportOs},
        {"Setup=", Error::Setup},
        {"Setup=missing.exe /s", Error::Setup},
        {"Silent=%INPUTFILE%", Error::SourcePath},
    };
    for (const auto& [keys, error] : cases) {
        CAPTURE(std::string(keys));
        ReleaseErrorRecord();
        const CSetupDescription description(PutFile(folder + "KW.DSC", Component(keys)));
        MarkOfferedItemsCustom();
        CHECK(ValidateInstallItems() == !error);
        CHECK(GetErrorRecord().GetErrorNumber() == error);
    }
}

TEST_CASE("the search lists local ports, then the devices of the image's models and kinds") {
    const std::string folder = StartRun();
    PutFile(folder + "KWMODEL.CSV",
            "# comment\nM1,S1,Component.A,D1\nソ,S2,Component.A,D2\nM3,S3,Component.Other,D3\n");
    CloseInstallLog();
    // A model named twice, in any case, is one printer; one that the table lacks is logged once.
    const CSetupDescription description(PutFile(folder + "KW.DSC",
                                                "[Model]\nModel=m1,Unknown,ソ,M1,M3,unknown\nDisableLocalPort=M1\n"
                                                "DeviceFilter=fax,Copier\n[ModelB]\nModel=ソ\n" +
                                                    Component("Silent=%INPUTFILE%")));
    REQUIRE(GetPrinterRegistry().size() == 2);
    CHECK(FileBytes(GetAppContext().GetLogFile()) ==
          "The model 'Unknown' is not in the model table KWMODEL.CSV, so it cannot be chosen.\r\n");
    CHECK(Describe(CDeviceSearch().RunDeviceSearch()) == Strings{"ソ/Printer port//LocalPort"});

    PutFile(folder + "NVDQ.CSV",
            "s1,10.0.0.1,表,Fax\nS1,10.0.0.2,,Printer\nS2,10.0.0.3,,\"Printer,Copier\"\nS3,10.0.0.4,,Fax\nS2,,,Fax\n");
    CHECK(Describe(CDeviceSearch().RunDeviceSearch()) ==
          Strings{"ソ/Printer port//LocalPort", "m1/10.0.0.1/表/TCPIP", "ソ/10.0.0.3//TCPIP"});

    // Cancelled all the while: as the library is loaded, searches and is freed.
    for (int round = 0; round < 30; ++round) {
        CDeviceSearch search;
        const Thread worker([&] { static_cast<void>(search.RunDeviceSearch()); });
        while (!worker.Wait(round % 3)) search.CancelDeviceDiscovery();
    }
    REQUIRE(RemoveEntry(folder + "NVDQ.DLL"));
    CHECK_FALSE(CDeviceSearch().RunDeviceSearch());
}

TEST_CASE("post-install actions come in the order of their numbers, or not at all") {
    const std::string folder = StartRun("JAPANESE");
    const auto actions = [&](const std::string& text) {
        const CPostInstallActions file(PutFile(folder + "KWACTION.IRC", text));
        Strings found;
        for (const ActionRecord& action : file.Actions()) found.push_back(action.file + "=" + action.text);
        return found;
    };
    const std::string sections =
        "[action2.Tool]\nAction=t\n[Action1.Readme]\nAction=r\nAction.JAPANESE=表\n[Action4.Extra]\nAction=x\n";
    PutFile(folder + "KWACTJPN.IRC", "[String]\nLastAction.Readme=読む\nLastAction.Extra=X\n");
    CHECK(actions(sections) == Strings{"表=読む"});
    PutFile(folder + "KWACTJPN.IRC", "LastAction=Any\nLastAction.Readme=読む\n");
    CHECK(actions(sections) == Strings{"表=読む", "t=Any"});
    CHECK(actions(sections + "[Setup]\nAction=s\n").empty());
    CHECK(actions(sections + "[Action3.Empty]\nAction=\n").empty());
}
