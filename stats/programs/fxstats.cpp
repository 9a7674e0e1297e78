/*
 * Draws the statistics screen once, then ends with its return value.
 */
#include "platform/program.h"
#include "stats/statistics.h"

int main() {
  return fx::RunProgram("FXSTATS", [] { fx::EndProgram(fx::StatisticsMain()); });
}
