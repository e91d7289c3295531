#include "browser/pesquisadocumentos.h"

#include "db/dataset.h"

namespace browser {

namespace {

QString dataSql(const QDate& d) {
    // The database reads 'mm/dd/yyyy' as month, day, year whatever the workstation's settings.
    return QLatin1Char('\'') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
}

}  // namespace

qint32 numeroPesquisado(const QString& texto) {
    bool ok = false;
    const qint32 n = texto.toInt(&ok, 10);
    return ok ? n : 0;
}

ConsultaDocumentos montarConsultaDocumentos(const FiltrosDocumentos& filtros) {
    const QString texto = filtros.textoPesquisa.trimmed();
    QString filtro;
    if (!texto.isEmpty()) {
        // A shop's names are typed with and without accents: the names the plain comparison finds, and
        // those that differ from the text only in accents or letter case, where the name's character set
        // has a collation that tells them apart.
        if (filtros.tipoPesquisa != 1)
            filtro = QStringLiteral(" and nf_numero = :pFiltro");
        else if (filtros.collationCliente.isEmpty())
            filtro = QStringLiteral(" and cliente containing :pFiltro");
        else
            filtro = QStringLiteral(" and (cliente containing :pFiltro or cliente collate %1 containing :pFiltro)")
                         .arg(filtros.collationCliente.toLower());
    }
    switch (filtros.tipoDocumento) {
        case 1:
            filtro += QStringLiteral(" and fim = 'OR'");
            break;
        case 2:
            filtro += QStringLiteral(" and fim = 'GR'");
            break;
        case 3:
            filtro += QStringLiteral(" and fim = 'NF'");
            break;
        default:
            break;
    }
    if (filtros.filtroIndexado == 1) filtro += QStringLiteral(" and index_zr = 0");
    if (filtros.datas == 1) {
        filtro += QStringLiteral(" and (dt_emissao between ") + dataSql(filtros.dataInicial) + QStringLiteral(" and ") +
                  dataSql(filtros.dataFinal) + QStringLiteral(")");
    }

    ConsultaDocumentos consulta;
    consulta.sql = QString::fromLatin1(kBaseListaDocumentos);
    const QString marca = QStringLiteral("where 1=1");
    const qsizetype pos = consulta.sql.indexOf(marca, 0, Qt::CaseInsensitive);
    if (pos >= 0) consulta.sql.replace(pos, marca.size(), marca + filtro);

    if (!texto.isEmpty() && consulta.sql.contains(QLatin1String(":pFiltro"))) {
        consulta.usaFiltro = true;
        consulta.pFiltro =
            filtros.tipoPesquisa == 1 ? QVariant(texto) : QVariant(static_cast<qint64>(numeroPesquisado(texto)));
    }
    return consulta;
}

void prepararListaDocumentos(db::DataSet& lista, const ConsultaDocumentos& consulta) {
    lista.close();
    lista.setSql(consulta.sql);
    if (!consulta.usaFiltro) return;
    if (consulta.pFiltro.typeId() == QMetaType::QString)
        lista.setSearchParam(QStringLiteral("pFiltro"), consulta.pFiltro.toString());
    else
        lista.setParam(QStringLiteral("pFiltro"), consulta.pFiltro);
}

}  // namespace browser
