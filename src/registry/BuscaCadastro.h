#pragma once

#include <QString>

// Loads one party or one product's application notes through the search
// module's lists (dmPesquisa); created, used and freed by its caller.
class TBuscaCadastro
{
public:
    int gCodCad = 0;
    QString gNome;
    QString gCod_PlConta;
    QString gDescricaoConta;
    QString gCodCcusto;

    // Loads every column of the party vCodigo into cdsPesqCadGeral and fills
    // the fields from it (gDescricaoConta is left alone); false, the fields
    // unchanged, when there is no such party.
    bool FBuscaCadastro(int vCodigo);
    // Loads the application notes of product vCodPro into cdsPesqApli.
    void FBuscaAplicProd(const QString& vCodPro);
};
