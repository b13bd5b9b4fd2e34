#pragma once

#include <QString>

#include <functional>

// The connection kind read from config.ini when fConectaBD finished: "LOCAL",
// "WEB", empty or whatever the file holds. Empty until then.
extern QString vTipoConex;

// Creates a fresh connection dialog, shows it modally and returns its
// wConectado flag. The program binds it to the real dialog; tests to a fake.
using ConnectionDialogOpener = std::function<bool()>;
void setConnectionDialogOpener(ConnectionDialogOpener opener);

// The start-up connection: reads config.ini afresh at every step, connects the
// main connection, and opens the connection dialog with a message when the
// settings are missing or fail. True when the system may start.
bool fConectaBD();
