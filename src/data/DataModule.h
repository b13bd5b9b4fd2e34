#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// Anything a data module owns that opens and closes: cached datasets, queries.
class DataSetBase
{
public:
    virtual ~DataSetBase() = default;
    virtual bool active() const = 0;
    virtual void close() = 0;
};

// A long-lived container of a module's datasets and statements. Creating one
// never touches the database: every dataset starts closed.
class DataModule
{
public:
    explicit DataModule(QString className);
    virtual ~DataModule() = default;
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const QString& className() const { return m_className; }
    // The datasets the module owns, in the order they were registered.
    const std::vector<DataSetBase*>& dataSets() const { return m_dataSets; }

protected:
    // Modules register each dataset member from their constructor.
    void own(DataSetBase& dataSet) { m_dataSets.push_back(&dataSet); }

private:
    QString m_className;
    std::vector<DataSetBase*> m_dataSets;
};

// Closes every dataset the module owns.
void fDesativaCDS(DataModule& module);

// The process-wide reference of a class that exists once (DmConexao,
// dmInstalacao, ...): set while the instance lives, a second instance refused.
template <typename T>
void claimInstance(T*& reference, T* self, const char* className)
{
    if (reference && reference != self)
        throw std::logic_error(std::string(className) + " already exists");
    reference = self;
}

template <typename T>
void releaseInstance(T*& reference, T* self)
{
    if (reference == self)
        reference = nullptr;
}
