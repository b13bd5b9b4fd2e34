#pragma once

struct PrincipalPages;

// One builder per data page, each adding its page to the stack in p.stack
// and filling its controls in `p`; buildPrincipalPages calls them in the
// pages' order.
void buildPaginaEmissor(PrincipalPages& p);
void buildPaginaDadosSat(PrincipalPages& p);
void buildPaginaImpressora(PrincipalPages& p);
void buildPaginaProdutos(PrincipalPages& p);
void buildPaginaConcluido(PrincipalPages& p);
