/*
 * Reads one configuration value through the rules module's shared cdsConfig data set, which is
 * closed again once the value is taken. A missing key and a caught exception both end in the same
 * empty text as a stored empty value, so callers cannot tell these cases apart.
 */
#include "business/LerConfig.h"

#include "business/DmRegras.h"
#include "business/SharedMessages.h"
#include "ui/ErrorHandler.h"

#include <exception>

QString fLerConfig(const QString& vSessao, const QString& vConteudo)
{
    try {
        // Thrown inside the try so that it reaches the user like a failed query.
        if (!dmRegras)
            throw std::logic_error("o módulo de regras não foi criado");
        CachedDataSet& config = dmRegras->cdsConfig;
        config.close();
        config.setParam(QStringLiteral("sessao"), vSessao);
        config.setParam(QStringLiteral("conteudo"), vConteudo);
        config.open();
        const bool found = !config.isEmpty();
        const QString value = found ? config.text(QStringLiteral("VALOR")) : QString();
        config.close();
        if (found)
            return value;
        sharedMessages().warning(QStringLiteral("Configuração [") + vSessao + QStringLiteral(" - ") + vConteudo +
                                 QStringLiteral("] não foi encontrada. Contate o suporte técnico."));
    } catch (const std::exception& error) {
        sharedMessages().error(QStringLiteral("Erro na função [fLerConfig] : ") + ui::errorMessage(error));
    }
    return {};
}
