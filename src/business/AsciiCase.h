#pragma once

#include <QString>

// Letter case changed for a to z only: accented letters and everything else
// stay as they are, as the workstation's files and paths expect.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);
