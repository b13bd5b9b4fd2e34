#pragma once

#include <QString>

// The folder of the program's executable, where the workstation's INI files
// and the SAT library live. Tests point it at a temporary folder.
namespace application_folder {

QString path();
// A file in the folder.
QString file(const QString& name);
// Empty text restores the executable's folder.
void override(const QString& folder);

} // namespace application_folder
