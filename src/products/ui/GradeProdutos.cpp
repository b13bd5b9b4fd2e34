/*
 * Binds one grid to a dataset's table model and lays out its columns. Ajusta rebuilds the column
 * set from the list's fields, so the list must have its fields by then, and keeps a copy in
 * m_colunas for ColumnByName to search.
 */
#include "products/ui/GradeProdutos.h"

#include "data/CachedDataSet.h"

#include <QTableView>

GradeProdutos::GradeProdutos(QTableView& grid, DataSetTableModel& modelo, const CachedDataSet& lista,
                             std::vector<ColunaGrade> ajustes, bool somenteLeitura)
    : m_grid(grid), m_modelo(modelo), m_lista(lista), m_ajustes(std::move(ajustes)), m_somenteLeitura(somenteLeitura)
{
    m_grid.setModel(&m_modelo);
    m_modelo.setEditable(!somenteLeitura);
}

void GradeProdutos::Ajusta()
{
    std::vector<DataSetTableModel::Column> colunas;
    for (const DataSetField& campo : m_lista.fields()) {
        QString titulo = campo.name.toUpper();
        for (const ColunaGrade& ajuste : m_ajustes) {
            // A setting without a caption is passed over, leaving the upper-case name; if two
            // settings name the field, the later caption wins.
            if (ajuste.nome.compare(campo.name, Qt::CaseInsensitive) == 0 && !ajuste.titulo.isEmpty())
                titulo = ajuste.titulo;
        }
        colunas.push_back({campo.name, titulo, m_somenteLeitura});
    }
    m_colunas = colunas;
    m_modelo.setColumns(std::move(colunas));
    // Widths come after setColumns because they are set by index in the new layout; settings for
    // absent fields are skipped.
    for (const ColunaGrade& ajuste : m_ajustes) {
        const int coluna = ColumnByName(ajuste.nome);
        if (coluna >= 0 && ajuste.largura > 0)
            m_grid.setColumnWidth(coluna, ajuste.largura);
    }
}

int GradeProdutos::ColumnByName(const QString& nome) const
{
    for (size_t i = 0; i < m_colunas.size(); ++i) {
        if (m_colunas[i].field.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
