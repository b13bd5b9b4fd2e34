#pragma once

#include <QString>

// config.ini in the executable's folder (an existing Config.ini, or any other
// case, is the same file).
QString configIniPath();

// Reads one key of config.ini; empty when missing. An error reading shows a
// plain message and gives the empty text.
QString fConfigINI(const QString& nome, const QString& campo);
// Writes one key of config.ini. An error writing shows a warning and the
// write is lost.
void fGravaINI(const QString& nome, const QString& campo, const QString& parametro);
