#pragma once

#include <QStringList>

class QStringListModel;

// The printers the system's printing subsystem knows, in its order.
class PrinterSource
{
public:
    virtual ~PrinterSource() = default;
    virtual QStringList printerNames() const = 0;
};

// Fills a list with one printer path per installed printer: local printers
// under the network path other machines reach them by.
class TListaImpressao
{
public:
    explicit TListaImpressao(const PrinterSource& source, QStringListModel* lista = nullptr);

    QStringListModel* Lista;  // not owned
    bool DiferenciarImpLocal = false;
    int Count = 0;

    void ListarImpressoras();
    // The computer's name as a Windows network shows it: the host's short
    // name in capitals, at most 15 characters; empty when unknown.
    static QString fNomePC();

private:
    const PrinterSource& m_source;
};
