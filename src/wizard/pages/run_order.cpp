#include "wizard/pages/run_order.h"

#include <algorithm>
#include <utility>

namespace kw {
namespace {

enum class Place { Ordinary, Dependant, DriverRemoval, Driver, OneInstall, Last };

Place PlaceOf(const InstallItem& item, bool forceReboot) {
    if (ItemNeedsInputFile(item)) return item.isRemoval ? Place::DriverRemoval : Place::Driver;
    if (!ItemIsOrdinary(item)) return Place::OneInstall;
    if (forceReboot && ItemIsTQXNDependent(item)) return Place::Dependant;
    return forceReboot && ItemIsLastComponent(item) ? Place::Last : Place::Ordinary;
}

std::vector<InstallItem*> InRunOrder(CInstallList& items, bool forceReboot) {
    std::vector<InstallItem*> ordered;
    for (InstallItem& item : items) {
        if (item.IsPending()) ordered.push_back(&item);
    }
    std::ranges::stable_sort(ordered, {}, [&](const InstallItem* item) { return PlaceOf(*item, forceReboot); });
    return ordered;
}

}  // namespace

std::vector<std::string> BuildLicenseComponentList(CInstallList& items, bool forceReboot) {
    std::vector<std::string> names;
    for (const InstallItem* item : InRunOrder(items, forceReboot)) names.push_back(item->resolved.componentName);
    return names;
}

ProgressPlan PlanProgress(CInstallList& items, bool forceReboot) {
    ProgressPlan plan;
    InstallItem* lastAction = nullptr;
    bool hasDrivers = false;
    for (InstallItem* item : InRunOrder(items, forceReboot)) {
        const bool isDriver = ItemNeedsInputFile(*item);
        if (!isDriver || !std::exchange(hasDrivers, true)) ++plan.steps;
        if (forceReboot && !isDriver && ItemIsRunOnce(*item)) {
            lastAction = item;
        } else {
            plan.rows.push_back(item);
        }
    }
    if (lastAction) plan.rows.insert(plan.rows.begin(), lastAction);
    return plan;
}

}  // namespace kw
