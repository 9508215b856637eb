#include "base/profile.h"
#include "base/system.h"
#include "packrunner/confirmation.h"
#include "packrunner/resource.h"
#include "packrunner/update_decision.h"
#include "support/system.h"

namespace kw::test {
namespace {

using enum PackageType;

CPackageInfo Package(PackageType type, bool patch = false) {
    return {.variant = {type}, .release = {"5.2", "7.5", "TARVO Desk", "Client", "Veltis", "5.1", patch}};
}

DocProductInfo Desk(const char* version, const char* systemVersion, const char* model = "Type-X",
                    const char* subType = "") {
    return {version, systemVersion, model, subType};
}

/// A package, what is installed, and the decision without and with the new-install mode. `what` also names the
/// value that a row leaves empty.
struct DecisionRow {
    const char* what;
    CPackageInfo package;
    InstalledProducts installed;
    Update normal, newInstallMode;
};

void CheckDecision(const CPackageInfo& package, const DecisionRow& row) {
    INFO(std::string(row.what));
    CHECK(DecideUpdate(package, row.installed, false) == row.normal);
    CHECK(DecideUpdate(package, row.installed, true) == row.newInstallMode);
}

}  // namespace

TEST_CASE("the update decision") {
    using enum Update;
    const ClientInfo oldClient{"7.4"};
    const DecisionRow cases[] = {
        {"nothing installed", Package(X), {}, None, NewInstall},
        {"older", Package(X), {Desk("5.0", "5.1")}, Document, Document},
        {"same over the shorter list", Package(X), {Desk("5.0", "5.2.0.1")}, None, None},
        {"newer", Package(X), {Desk("5.0", "5.10")}, None, None},
        {"no system version", Package(X), {Desk("5.0", "")}, None, None},
        {"before 5, not compared", Package(X), {Desk("4.5", "9", "type-x")}, Document, Document},
        {"other model", Package(Y), {Desk("5.0", "5.1")}, None, None},
        {"light model", Package(Y), {Desk("5.0", "5.1", "Type-Y")}, Document, Document},
        {"subtype D", Package(X), {Desk("5.0", "5.1", "Type-X", "d")}, None, None},
        {"subtype E, old client", Package(X), {Desk("5.0", "5.1", "Type-X", "E"), oldClient}, Client, Client},
        {"both old", Package(X), {Desk("5.0", "5.1"), oldClient}, Document, Document},
        {"current client only", Package(X), {{}, {"7.5"}}, None, None},
        {"patch on its base", Package(X, true), {Desk("5.0", "5.1")}, Document, Document},
        {"patch below its base", Package(X, true), {Desk("5.0", "5.0"), oldClient}, None, None},
        {"patch before 5", Package(X, true), {Desk("4.5", "5.1")}, None, None},
        {"patch on nothing", Package(X, true), {}, None, None},
        {"client", Package(Z), {Desk("5.0", "5.1"), {"7.4", "0"}}, Client, Client},
        {"client patch", Package(Z, true), {{}, oldClient}, Client, Client},
        {"OEM client", Package(Z), {{}, {"7.4", "1"}}, None, None},
        {"client before 4", Package(Z), {{}, {"3.9"}}, None, NewInstall},
        {"no client", Package(Z), {Desk("5.0", "5.1")}, None, NewInstall},
    };
    for (const DecisionRow& row : cases) CheckDecision(row.package, row);
}

TEST_CASE("an empty value of the info file is left to the update decision") {
    using enum Update;
    const ClientInfo oldClient{"7.4"};
    const DecisionRow cases[] = {
        {"ProductVersion", Package(X), {Desk("5.0", "5.1")}, None, None},
        {"ProductVersion", Package(X), {Desk("4.5", "9")}, Document, Document},
        {"ProductName", Package(X), {Desk("5.0", "5.1")}, Document, Document},
        {"RequireVersion", Package(X, true), {Desk("5.0", "5.1")}, None, None},
        {"RequireVersion", Package(X), {Desk("5.0", "5.1")}, Document, Document},
        {"TamselVersion", Package(X), {{}, oldClient}, None, None},
        {"TamselVersion", Package(Z), {}, None, NewInstall},
        {"IOClientName", Package(Z), {{}, oldClient}, Client, Client},
        {"CommonProductName", Package(Y), {{}, oldClient}, Client, Client},
    };
    for (const DecisionRow& row : cases) {
        const std::string path = NewFolder() + "InstPack.ini";
        REQUIRE(SavePackageInfo(row.package, path));
        REQUIRE(WriteProfileValue(path, "Version", row.what, ""));
        const auto read = ReadPackageInfo(path);
        REQUIRE_MESSAGE(read.has_value(), row.what);
        CheckDecision(*read, row);
    }
}

TEST_CASE("the old product blocks only a package that touches the document product") {
    CHECK(ConflictsWithOldProduct(Package(X), {}));
    CHECK(ConflictsWithOldProduct(Package(X), {Desk("5.0", "5.1")}));
    CHECK_FALSE(ConflictsWithOldProduct(Package(X), {Desk("5.0", "5.2"), {"7.4"}}));
    CHECK_FALSE(ConflictsWithOldProduct(Package(Z), {}));
}

TEST_CASE("the question names the products only where they differ") {
    const std::string newer = LoadOwnString(IDS_ASK_VERSION_UP) + "\n\n現ﾊﾞｰｼﾞｮﾝ: ";
    CPackageInfo exported = Package(Y);
    exported.variant.region = Region::Export;
    CPackageInfo clientAlone = Package(Z);
    clientAlone.release.commonProductName = "";
    const struct {
        Update update;
        CPackageInfo package;
        InstalledProducts installed;
        std::string title, text;
    } cases[] = {
        {Update::Document,
         Package(X),
         {{"5.0", "5.1", "Type-X", "", "Tarvo desk"}},
         "TARVO Desk",
         newer + "V5.1\n新ﾊﾞｰｼﾞｮﾝ: V5.2"},
        {Update::Document,
         exported,
         {Desk("4.5", "9", "Type-Y")},
         "TARVO Desk",
         newer + "Corbelin Desk Lite V4.5\n新ﾊﾞｰｼﾞｮﾝ: Desk V5.2"},
        {Update::Client,
         Package(X),
         {{}, {"7.4", "", "tarvo Client"}},
         "Veltis - Client",
         newer + "V7.4\n新ﾊﾞｰｼﾞｮﾝ: V7.5"},
        {Update::Client,
         Package(Z),
         {{}, {"7.3", "", "Client"}},
         "Veltis - Client",
         newer + "Client V7.3\n新ﾊﾞｰｼﾞｮﾝ: Veltis - Client V7.5"},
        {Update::NewInstall, Package(X), {}, "TARVO Desk", "TARVO Desk のｲﾝｽﾄｰﾙを行いますか？\n\nﾊﾞｰｼﾞｮﾝ: Desk V5.2"},
        {Update::NewInstall, clientAlone, {}, "Client", "Client のｲﾝｽﾄｰﾙを行いますか？\n\nﾊﾞｰｼﾞｮﾝ: Client V7.5"},
    };
    for (const auto& [update, package, installed, title, text] : cases) {
        const Confirmation confirmation = MakeConfirmation(update, package, installed);
        CHECK(confirmation.title == title);
        CHECK(confirmation.question == text + "\n\n" + LoadOwnString(IDS_ELEVATION_NOTE));
    }
}

}  // namespace kw::test
