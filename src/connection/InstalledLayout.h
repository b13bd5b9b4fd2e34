#pragma once

#include <QString>

// Where the program's own files lie once installed: the executable in the
// prefix's bin folder, its helper programs (leitor-xls) in a private folder
// of the prefix. A build folder, and Windows, keep everything beside the
// executable.
namespace installed_layout {

// Whether the executable in `executableFolder` sits in an installed layout
// (a prefix's bin folder, such as /usr/bin), not in a build folder.
bool isInstalled(const QString& executableFolder);

// The folder of the helper programs for the executable in `executableFolder`.
QString helperProgramsFolder(const QString& executableFolder);
// The same for the running executable.
QString helperProgramsFolder();

} // namespace installed_layout
