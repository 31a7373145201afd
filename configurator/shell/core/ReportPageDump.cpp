#include "ReportPageDump.h"

namespace quellor {

namespace {

QString bandName(ReportBand band) {
  switch (band) {
    case ReportBand::Title: return QStringLiteral("title");
    case ReportBand::PageHeader: return QStringLiteral("header");
    case ReportBand::MasterData: return QStringLiteral("data");
    case ReportBand::Summary: return QStringLiteral("summary");
    case ReportBand::PageFooter: return QStringLiteral("footer");
  }
  return {};
}

QString quoted(const QString& text) {
  QString out = text;
  out.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  return u'"' + out + u'"';
}

QString pageHeading(const ReportDocument& doc, const ReportPage& page) {
  QString s = QStringLiteral("page %1 of %2: ").arg(page.number).arg(doc.pages.size());
  if (page.firstLine < 0) return s + QStringLiteral("no lines");
  return s + QStringLiteral("lines %1-%2").arg(page.firstLine + 1).arg(page.lastLine + 1);
}

QString lineText(const ReportDocument& doc, int index) {
  const ReportLine& l = doc.lines[static_cast<std::size_t>(index)];
  return l.category ? quoted(l.caption) : quoted(l.caption) + QStringLiteral(" = ") + quoted(l.result);
}

}  // namespace

QString reportPageDump(const ReportDocument& doc) {
  QString out;
  for (const ReportPage& page : doc.pages) {
    out += pageHeading(doc, page) + u'\n';
    for (const ReportItem& i : page.items) {
      out += QStringLiteral("  %1 %2,%3 %4x%5 %6pt%7 %8")
                 .arg(bandName(i.band))
                 .arg(i.rect.x())
                 .arg(i.rect.y())
                 .arg(i.rect.width())
                 .arg(i.rect.height())
                 .arg(i.pointSize)
                 .arg(i.alignRight ? QStringLiteral(" right") : QString(), quoted(i.text));
      if (i.line >= 0) out += QStringLiteral(" line %1").arg(i.line + 1);
      out += u'\n';
    }
  }
  return out;
}

QString reportOutlineDump(const ReportDocument& doc) {
  QString out = QStringLiteral("%1 lines, %2 pages\n").arg(doc.lineCount).arg(doc.pages.size());
  for (const ReportPage& page : doc.pages) {
    out += pageHeading(doc, page) + u'\n';
    if (page.firstLine >= 0) {
      out += QStringLiteral("  first ") + lineText(doc, page.firstLine) + u'\n';
      out += QStringLiteral("  last ") + lineText(doc, page.lastLine) + u'\n';
    }
    for (const ReportItem& i : page.items)
      if (i.band == ReportBand::Summary || i.band == ReportBand::Title || i.band == ReportBand::PageFooter)
        out += QStringLiteral("  %1 %2,%3 %4\n").arg(bandName(i.band)).arg(i.rect.x()).arg(i.rect.y()).arg(quoted(i.text));
  }
  return out;
}

}  // namespace quellor
