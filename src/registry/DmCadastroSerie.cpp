/*
 * Gives both invoice series lists their statements and the key ID_SERIE, then hands them to the
 * module; only cdsCadSerieNF takes a parameter, the series to read.
 */
#include "registry/DmCadastroSerie.h"

TdmCadastroSerie* dmCadastroSerie = nullptr;

TdmCadastroSerie::TdmCadastroSerie() : ConnectedModule("TdmCadastroSerie")
{
    publish();
    cdsCadSerieNF.setCommandText(QStringLiteral("select ID_SERIE, SERIE from SERIE_NF where ID_SERIE = :ID_SERIE"));
    cdsPesqCadSerieNF.setCommandText(QStringLiteral("select ID_SERIE, SERIE from SERIE_NF"));
    for (CachedDataSet* list : {&cdsCadSerieNF, &cdsPesqCadSerieNF}) {
        list->setKeyFields({QStringLiteral("ID_SERIE")});
        own(*list);
    }
}
