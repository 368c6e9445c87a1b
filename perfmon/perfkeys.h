// The property keys of the performance monitor that the validation family's
// key list does not hold, and perf's own names: the default card model, the
// driver's source name in error texts.
#pragma once

#include "validation/core/include/propkeys.h"

namespace perf {

inline constexpr char pCardNum[] = "card.num";
inline constexpr char pMeasureCardUtil[] = "measure.cardutil";
inline constexpr char pMeasureSettingSeqACtrA[] = "measure.seqactra";
inline constexpr char pMeasureSettingSeqACtrB[] = "measure.seqactrb";
inline constexpr char pMeasureSettingSeqBCtrA[] = "measure.seqbctra";
inline constexpr char pMeasureSettingSeqBCtrB[] = "measure.seqbctrb";
inline constexpr char pMeasureTypeSeqA1[] = "measuretype.seqa1";
inline constexpr char pMeasureTypeSeqA2[] = "measuretype.seqa2";
inline constexpr char pMeasureTypeSeqA3[] = "measuretype.seqa3";
inline constexpr char pMeasureTypeSeqB1[] = "measuretype.seqb1";
inline constexpr char pMeasureTypeSeqB2[] = "measuretype.seqb2";
inline constexpr char pMeasureTypeSeqB3[] = "measuretype.seqb3";
inline constexpr char pOptionsMeasureInterval[] = "options.measure.interval";
inline constexpr char pOptionsReportCreate[] = "options.report.create";
inline constexpr char pOptionsReportFilename[] = "options.report.filename";
inline constexpr char pOptionsReportTimestamp[] = "options.report.timestamp";
inline constexpr char pOptionsReportSeparator[] = "options.report.separator";
inline constexpr char pOptionsReportHowfile[] = "options.report.howfile";
inline constexpr char pOptionsDisplayCharttype[] = "options.display.charttype";
inline constexpr char pOptionsDisplayValues[] = "options.display.values";
// The card an offline pool makes when its settings name none.
inline constexpr char kDefaultModel[] = "T4475A_DEEP";

}  // namespace perf
