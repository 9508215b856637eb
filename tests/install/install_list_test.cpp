#include "install/engine/install_list.h"

#include "base/text.h"
#include "install/description/component_catalog.h"
#include "install/description/registries.h"
#include "support/run_context.h"

using namespace kw;
using namespace kw::test;

namespace {

InstallItem& AddItem(const std::string& section, const std::string& setup = "") {
    const ComponentValues values{.section = section, .oneInstall = "off", .setup = setup};
    return GetInstallList().AddInstallItem({values, values});
}

}  // namespace

TEST_CASE("items are found by key, and tell what they need and support") {
    StartRun();
    InstallItem& item = AddItem("Install.表");
    item.language = "JAPANESE";
    CHECK(GetInstallList().FindInstallItem("install.表") == &item);
    CHECK(ExpandForSection("%LANGUAGE_ID%", "INSTALL.表") == "0411");
    CHECK(ExpandForSection("%LANGUAGE_ID%", "Install.Other") == "%LANGUAGE_ID%");

    CHECK_FALSE(ItemNeedsInputFile(item));
    item.asRead.silent = "/f %INPUTFILE%";
    CHECK(ItemNeedsInputFile(item));
    item.resolved.oneInstall = "EXCLUSIVE";
    CHECK_FALSE(ItemNeedsInputFile(item));

    for (const char* kinds : {"", "ALL", "TCPIP,LocalPort"}) {
        item.resolved.portType = kinds;
        CHECK(ItemSupportsPortType(item, "LocalPort"));
    }
    item.resolved.portType = "TCPIP";
    CHECK_FALSE(ItemSupportsPortType(item, "LocalPort"));
}

TEST_CASE("the first and the last dependant move to the end, in the order of their names") {
    const std::string folder = StartRun();
    const std::pair<std::string, const char*> cases[] = {
        {"", "ABCD"}, {"b", "ACDB"}, {"A, C", "BDAC"}, {"C,A", "BDCA"}, {"A,B,C", "BDAC"},
    };
    for (const auto& [names, expected] : cases) {
        CAPTURE(names);
        PutFile(folder + "KW.INI", "[SilentInstall]\r\nDependTQXNComponent=" + names);
        GetAppContext().ReadSilentInstallSettings();
        GetInstallList().RemoveAllRecords();
        for (const char* key : {"Install.A", "Install.B", "Install.C", "Install.D"}) AddItem(key);
        GetInstallList().MoveDependentComponentItemsLast();
        GetInstallList().MoveDependentInstallItemsLast();
        std::string order;
        for (const InstallItem& item : GetInstallList()) order += item.Key().back();
        CHECK(order == expected);
    }
}

TEST_CASE("only an item of the driver installer has driver names") {
    AddItem("Component.Driver", "a.exe %INPUTFILE%");
    AddItem("Component.Tool", "a.exe");
    GetPrinterRegistry() = {{"M1", "Sys 1", "A", "", "component.driver"},
                            {"M2", "", "", "", "Component.Driver"},
                            {"M3", "Sys 3", "T", "", "Component.Tool"},
                            {"M4", "sys 3", "B", "", "Component.Driver"}};
    CHECK(JoinItemDriverNames("Component.Driver") == "A,B");
    CHECK(JoinItemDriverNames("Component.Tool") == "");
    CHECK(FindPrinterModelName(GetPrinterRegistry(), "SYS 3") == "M3");
    CHECK(FindPrinterModelName(GetPrinterRegistry(), "") == "");
}

TEST_CASE("a component's icon comes from the first catalogue section that names one") {
    PutFile(StartRun() + "KW.INI",
            "[Install.A]\nIcon=fenwick\n[Component.A]\nIcon=Tamsel\n[Component.B]\nIcon=Corvena\n"
            "[Component.Odd]\nIcon=Unheard\n[Component.List]\nIcon= corvena2 , Tamsel\n");
    CHECK(GetComponentIconId("Install.A", "B") == 7);
    CHECK(GetComponentIconId("A", "B") == 1);
    CHECK(GetComponentIconId("Uninstall.A", "B") == 1);
    CHECK(GetComponentIconId("Install.X", "B") == 5);
    CHECK(GetComponentIconId("Odd") == 3);
    CHECK(GetComponentIconId("Install.X", "Y") == 0);
    // A list names the kind with its first value.
    CHECK(GetComponentIconId("Install.List") == 6);
}
