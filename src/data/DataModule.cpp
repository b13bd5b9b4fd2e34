#include "data/DataModule.h"

DataModule::DataModule(QString className) : m_className(std::move(className)) {}

void fDesativaCDS(DataModule& module)
{
    for (DataSetBase* dataSet : module.dataSets())
        dataSet->close();
}
