#include "subdoc/subdoc_fragment_model.h"

#include "startup/text_routines.h"

namespace subdoc {

int SubdocModel::FieldRow(const QString& key) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (fields[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int SubdocModel::FirstColumnRow(const QString& tableKey) const {
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].table.compare(tableKey, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int SubdocModel::Instances() const {
    const int count = instanceCount ? instanceCount() : 1;
    return count < 1 ? 1 : count;
}

bool SubdocModel::Present(int instance) const {
    return instancePresent ? instancePresent(instance) : instance == 1;
}

QString FragmentRootName(const SubdocModel& model) {
    QString key = model.fields.empty() ? model.sectionKey : model.fields.front().section;
    key.remove(QStringLiteral("Input_Data/Documents/"));
    return key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsLockableRequestKey(const QString& key) {
    static const QString keys = QStringLiteral(
        "&Requests_GZK_Realty/Organization_RR/Name_RR&Requests_GZK_Realty/Organization_RR/INN_RR"
        "&Requests_GZK_Realty/Organization_RR/KPP_RR&Requests_GZK_Realty/Organization_RR/OGRN_RR"
        "&Requests_GZK_Realty/Organization_RR/Code_RR&Requests_GZK_Realty/Paper&Requests_GZK_Realty/Kind_Delivery"
        "&Requests_GZK_Realty/Recipient&Requests_GZK_Realty/Address&");
    return !key.isEmpty() && keys.contains(QLatin1Char('&') + key + QLatin1Char('&'));
}

QString CleanValue(const QString& text, bool dashMeansEmpty) {
    QString t = text;
    QString v = startup::CleanText(t, dashMeansEmpty);
    return v == QLatin1String("-") ? QString() : v;
}

} // namespace subdoc
