#pragma once

#include <QWidget>

class TfrPrincipal;
extern TfrPrincipal* frPrincipal;

// The assistant's main window: the first window created, so closing it ends
// the program.
class TfrPrincipal : public QWidget
{
    Q_OBJECT

public:
    explicit TfrPrincipal(QWidget* parent = nullptr);
    ~TfrPrincipal() override;
};
