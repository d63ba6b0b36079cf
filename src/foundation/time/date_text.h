// Free date functions: meeting-time texts "MM/DD/YYYY HH:MM:SS" and conversions with the current
// zone or a GMT offset. Reentrant; any thread.
#pragma once

#include <windows.h>

#include <string>

// Reads month/day/year hour:minute:second, each a decimal number of any width ("3/7/2021 4:5:9"
// too); a missing or non-numeric field is 0. out is zeroed first; day of week and milliseconds
// stay 0.
void ParseDateTime(std::wstring text, SYSTEMTIME& out);
// "%02d/%02d/%04d %02d:%02d:%02d" of month, day, year, hour, minute, second.
void FormatUSDateTime(const SYSTEMTIME& time, std::wstring& out);

// In place, through VariantTime with the current zone (milliseconds are dropped).
void UtcSystemTimeToLocal(SYSTEMTIME& time);
void LocalSystemTimeToUtc(SYSTEMTIME& time);
// In place, by the system with the current zone, or with a zone that has only the given Bias
// (minutes, UTC = local + bias). A time the system refuses stays as it was.
void UtcToCurrentLocal(SYSTEMTIME& time);
void UtcToOffsetLocal(SYSTEMTIME& time, int biasMinutes);

// The offset is read from the text's last "GMT": "GMT+hh:mm" or "GMT-hh:mm" (hours before the
// colon, minutes after it; "GMT+05:30" is 5 h 30 min east of Greenwich). Without "GMT" the text
// is read from its start the same way.
void GmtTextUtcToLocal(std::wstring text, SYSTEMTIME& time);
void GmtTextLocalToUtc(std::wstring text, SYSTEMTIME& time);
// Like GmtTextUtcToLocal, but without a colon at position 1 or later the offset is 0, and the
// sign is read the other way round: only "GMT+" counts as west of Greenwich (as in the names
// "Etc/GMT+5").
void GmtTextUtcToLocal2(std::wstring text, SYSTEMTIME& time);
