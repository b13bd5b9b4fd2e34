#pragma once

#include <QProcessEnvironment>
#include <QString>

// Which folder holds the suite's workstation files (config.ini,
// ConfigCAIXA.ini, assistente.ini, dllsat.dll). On Windows the assistant sits
// beside the cash program, so it is always the executable's folder. Elsewhere
// the first one named wins: the command-line option, the environment
// variable, the settings file; with none, the executable's folder when run
// from a build folder, and no folder at all when installed.
namespace suite_folder {

enum class Source { Option, Environment, SettingsFile, ExecutableFolder, NotNamed };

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

// `option` is the value given on the command line (empty when none).
Choice choose(const QString& option, const QProcessEnvironment& environment, const QString& executableFolder);

// Where a named folder came from, in Portuguese, to follow "informada".
QString sourceText(Source source, const QProcessEnvironment& environment);

} // namespace suite_folder
