// Turns what the user has selected into the records that a scenario would have held.
#pragma once

#include "install/description/setup_description.h"
#include "install/scenario/records.h"

namespace kw {

/// Install. records for the ticked drivers, one for each system that they support.
void BuildComponentRecords(const CSetupDescription& description, ScenarioRecords& records);

/// Port., Install. and PrinterObject. records for the devices of the found-device registry. Ticks the drivers that
/// they need, and unticks the components that are of no use with their kinds of port.
void BuildPrinterRecords(const CSetupDescription& description, ScenarioRecords& records);

}  // namespace kw
