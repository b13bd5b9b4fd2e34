// Says whether the assistant's window would find a display here, by the
// program's own rule, before anything long is built: scripts/demo asks it.
// Prints the program's message and ends with 1 when there is none.
#include "ui/widgets/DisplayCheck.h"

#include <cstdio>

int main()
{
    const QString semTela = ui::missingDisplayMessage(QProcessEnvironment::systemEnvironment());
    if (semTela.isEmpty())
        return 0;
    std::fputs((semTela + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return 1;
}
