#pragma once

#include <QString>

// The folder of the suite's workstation files: the INI files and the SAT
// library. On Windows, and when run from the build folder, the executable's
// folder; an installed program is pointed elsewhere at start-up (see
// app/PastaDaSuite). Tests point it at a temporary folder.
namespace application_folder {

QString path();
// A file in the folder.
QString file(const QString& name);
// Empty text restores the executable's folder.
void override(const QString& folder);

// The folder of the running executable, whatever `override` said.
QString executableFolder();

} // namespace application_folder
