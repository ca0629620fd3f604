// Every settings unit at its defaults, with the KALDO path C:\KALDO: the
// start of the settings tests and of each input of the settings fuzz target.
#ifndef KALDO_TESTS_DRIVERS_SETTINGS_UNITS_H
#define KALDO_TESTS_DRIVERS_SETTINGS_UNITS_H

#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/preferences.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "level/view_state.h"

inline void ResetSettingsUnits() {
    InitKaldoIni();
    InitKaldoConfig();
    InitViewState();
    InitLevelPresence();
    InitPreferences();
    InitRunState();
    InitViewFile();
    KaldoPath = "C:\\KALDO";
}

#endif
