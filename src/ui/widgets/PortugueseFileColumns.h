#pragma once

#include <QIdentityProxyModel>

namespace ui {

// A file dialog's list with the type and date columns in Brazilian
// Portuguese: Qt's catalogue has no word for a folder's type, and Qt writes
// the dates in the system's locale whatever the program's is.
class PortugueseFileColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;

    // The columns of Qt's file system model.
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;
};

} // namespace ui
