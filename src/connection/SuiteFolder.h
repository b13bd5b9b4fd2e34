#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which folder holds the suite's workstation files (config.ini,
// ConfigCAIXA.ini, assistente.ini, dllsat.dll). On Windows the assistant sits
// beside the cash program, so it is always the executable's folder. Elsewhere
// the first one named wins: the command-line option, the environment
// variable, the user's own settings file (where the window remembers a folder
// the user chose), the system's settings file; with none, the executable's
// folder when run from a build folder, and no folder at all when installed.
namespace suite_folder {

enum class Source { Option, Environment, UserSettingsFile, SettingsFile, ExecutableFolder, NotNamed };

struct Choice
{
    QString path;  // absolute; empty when NotNamed
    Source source = Source::NotNamed;
};

// The environment variable naming the folder, and the one naming the
// settings file in place of /etc/assistente-sat.conf.
inline constexpr const char* kEnvironmentVariable = "ASSISTENTE_SAT_PASTA";
inline constexpr const char* kSettingsFileVariable = "ASSISTENTE_SAT_CONF";

QString settingsFile(const QProcessEnvironment& environment);
// The user's own: assistente-sat/assistente-sat.conf in XDG_CONFIG_HOME, or in
// ~/.config when that is not set.
QString userSettingsFile(const QProcessEnvironment& environment);
// The [Suite] Pasta key both files hold.
inline const QString kSection = QStringLiteral("Suite");
inline const QString kKey = QStringLiteral("Pasta");

// `option` is the value given on the command line (empty when none).
Choice choose(const QString& option, const QProcessEnvironment& environment, const QString& executableFolder);

// Where a named folder came from, in Portuguese, to follow "informada".
QString sourceText(Source source, const QProcessEnvironment& environment);

} // namespace suite_folder
