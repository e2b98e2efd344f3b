/*
 * Fills GetDate's seven fields from the pinned date of a recorded callback when one is given, else
 * from the local clock.
 */
#include "platform/date_now.h"

#include <ctime>

namespace replay {

void DateNow(const Inputs* pinned, int out[7]) {
  if (pinned != nullptr) {
    for (int i = 0; i < 6; i++) out[i] = pinned->date[i];
    out[6] = 0;
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so both are shifted to GetDate's ranges.
  out[0] = local.tm_year + 1900;
  out[1] = local.tm_mon + 1;
  out[2] = local.tm_mday;
  out[3] = local.tm_hour;
  out[4] = local.tm_min;
  out[5] = local.tm_sec;
  out[6] = 0;
}

}  // namespace replay
