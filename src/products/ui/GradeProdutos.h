#pragma once

#include "data/DataSetTableModel.h"

#include <QString>

#include <vector>

class CachedDataSet;
class QTableView;

// A setting of one grid column, applied to the column bound to the field of
// that name (ignoring case). Without a caption the column shows the field's
// name in upper case; a width of 0 keeps the grid's default.
struct ColunaGrade
{
    QString nome;
    QString titulo;
    int largura = 0;
};

// A grid showing a list of incomplete products through the list's table model.
class GradeProdutos
{
public:
    GradeProdutos(QTableView& grid, DataSetTableModel& modelo, const CachedDataSet& lista,
                  std::vector<ColunaGrade> ajustes, bool somenteLeitura);
    GradeProdutos(const GradeProdutos&) = delete;
    GradeProdutos& operator=(const GradeProdutos&) = delete;

    // Shows every field of the list as last loaded, in its order, with the
    // settings above; they stay through later reloads of the list.
    void Ajusta();
    // The first column bound to a field named `nome` ignoring case; -1 when none.
    int ColumnByName(const QString& nome) const;

private:
    QTableView& m_grid;
    DataSetTableModel& m_modelo;
    const CachedDataSet& m_lista;
    std::vector<ColunaGrade> m_ajustes;
    bool m_somenteLeitura;
    std::vector<DataSetTableModel::Column> m_colunas;
};
