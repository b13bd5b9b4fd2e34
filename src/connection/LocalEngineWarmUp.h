#pragma once

// When config.ini points this workstation at a database file on this machine,
// starts the embedded engine on it in the background (see engine_warm_up),
// with the parameters the start-up connection will use. Silent: any problem
// is the start-up connection's to report.
void warmUpLocalDatabase();
