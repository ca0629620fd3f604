/*
 * Holds the editor's start settings and fills them in two layers. InitKaldoConfig sets the
 * built-in values, then LoadConfig lays KALDO.CFG over them line by line through ReadConfigLine. A
 * missing key or a refused value leaves a setting as it was, so InitKaldoConfig has to run first;
 * without it the settings here are still zero or empty. The grid, snap, mark and zoom settings
 * written here are declared elsewhere. The zoom ratio is gathered over the whole file and turned
 * into factors only at the end.
 */
#include "level/kaldo_config.h"

#include "level/kaldo_ini.h"
#include "level/map_queries.h"
#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "level/view_state.h"
#include "platform/file_util.h"
#include "platform/sound_unit.h"

uint8_t DefaultGridSize = 0;
uint8_t DefaultSnapSize = 0;
uint8_t GridPointColour = 0;
uint8_t OriginLinePointColour = 0;
uint8_t OriginColour = 0;
uint8_t BorderColour = 0;
std::string DefaultUpper;
std::string DefaultLower;
std::string DefaultWall;
int16_t NewFloorHeight = 0;
int16_t NewCeilingHeight = 0;
std::string NewFloorFlat;
std::string NewCeilingFlat;
int16_t NewBrightness = 0;
uint8_t RunSkill = 0;
int16_t PolygonCorners = 0;
int16_t NewThingType = 0;
uint16_t NewThingFlags = 0;
int16_t NewThingAngle = 0;

uint8_t VertexColour = 0;
uint8_t SelectedVertexColour = 0;
uint8_t VertexOutlineColour = 0;
uint8_t VertexModeLineColour = 0;
uint8_t LineColour = 0;
uint8_t SelectedLineColour = 0;
uint8_t LineOutlineColour = 0;
uint8_t LineModePointColour = 0;
uint8_t SelectedSectorColour = 0;
uint8_t SectorOutlineColour = 0;
uint8_t SectorModeLineColour = 0;
uint8_t SectorModePointColour = 0;
uint8_t ThingColour = 0;
uint8_t SelectedThingColour = 0;
uint8_t ThingOutlineColour = 0;
uint8_t ThingModeLineColour = 0;

// The shipped zoom ratio: one step in scales by 5/4.
static const int16_t DefaultZoomTop = 5;
static const int16_t DefaultZoomBottom = 4;

// The values of the shipped KALDO.CFG; a test holds the two equal.
void InitKaldoConfig() {
    UseGrid = true;
    UseSnap = true;
    ShowSideMarks = true;
    ShowPlaceMarks = true;
    // The casts matter, since 5 / 4 in whole numbers is 1 and would not zoom at all. The factors
    // come out as 1.25 and 0.8, so a step in and a step out cancel.
    ZoomInFactor = double(DefaultZoomTop) / double(DefaultZoomBottom);
    ZoomOutFactor = 1.0 / ZoomInFactor;
    DefaultGridSize = 64;
    DefaultSnapSize = 8;
    GridPointColour = 8;
    OriginLinePointColour = 3;
    OriginColour = 14;
    BorderColour = 8;
    DefaultUpper = PadName8("STARTAN2");
    DefaultLower = PadName8("STARTAN2");
    DefaultWall = PadName8("STARTAN3");
    NewFloorHeight = 0;
    NewCeilingHeight = 128;
    NewFloorFlat = PadName8("FLOOR4_8");
    NewCeilingFlat = PadName8("CEIL3_5");
    NewBrightness = 160;
    RunSkill = 3;
    PolygonCorners = 8;
    NewThingType = 1;
    NewThingFlags = 7;
    NewThingAngle = 0;
    VertexColour = 10;
    SelectedVertexColour = 12;
    VertexOutlineColour = 14;
    VertexModeLineColour = 7;
    LineColour = 15;
    SelectedLineColour = 12;
    LineOutlineColour = 14;
    LineModePointColour = 3;
    SelectedSectorColour = 12;
    SectorOutlineColour = 14;
    SectorModeLineColour = 11;
    SectorModePointColour = 15;
    ThingColour = 15;
    SelectedThingColour = 14;
    ThingOutlineColour = 11;
    ThingModeLineColour = 7;
}

// Section colour keys: which setting a key sets in which section.
struct SectionColourKey {
    // The same key means different settings by section: NORMAL sets VertexColour under VERTEX and
    // LineColour under LINE. Both names must be written in upper case here, because the file's
    // text is upper-cased before the comparison.
    const char* section;
    const char* key;
    uint8_t* colour;
};

static const SectionColourKey SectionColourKeys[] = {
    {"VERTEX", "NORMAL", &VertexColour},
    {"VERTEX", "SELECTED", &SelectedVertexColour},
    {"VERTEX", "OUTLINE", &VertexOutlineColour},
    {"VERTEX", "LINES", &VertexModeLineColour},
    {"LINE", "NORMAL", &LineColour},
    {"LINE", "SELECTED", &SelectedLineColour},
    {"LINE", "OUTLINE", &LineOutlineColour},
    {"LINE", "POINTS", &LineModePointColour},
    {"SECTOR", "SELECTED", &SelectedSectorColour},
    {"SECTOR", "OUTLINE", &SectorOutlineColour},
    {"SECTOR", "LINES", &SectorModeLineColour},
    {"SECTOR", "POINTS", &SectorModePointColour},
    {"THING", "NORMAL", &ThingColour},
    {"THING", "SELECTED", &SelectedThingColour},
    {"THING", "OUTLINE", &ThingOutlineColour},
    {"THING", "LINES", &ThingModeLineColour},
};

// Byte settings take 0..255; anything else keeps the built-in value.
static void SetByte(bool known, int16_t value, uint8_t& setting) {
    // The range is checked before the cast, which would otherwise wrap 256 to 0.
    if (known && value >= 0 && value <= 255) {
        setting = uint8_t(value);
    }
}

// A texture or flat name as written (not upper-cased), 1 to 8 characters.
static void SetName(const std::string& text, std::string& setting) {
    // A longer name is ignored, not cut to eight characters.
    if (!text.empty() && text.size() <= 8) {
        setting = PadName8(text);
    }
}

// Zoom ratio parts seen so far; ZOOMRATIOTOP multiplies, ZOOMRATIOBOT divides.
struct ZoomRatio {
    // While a part is not seen it holds the shipped default, which the first line replaces instead
    // of multiplying.
    double top;
    bool topSeen;
    double bottom;
    bool bottomSeen;
};

// One settings line of KALDO.CFG in the current section.
static void ReadConfigLine(const std::string& section, const std::string& line, ZoomRatio& ratio) {
    std::string key = SettingKey(line);
    UpperCaseText(key);
    std::string text = SettingValue(line);
    int16_t value = 0;
    // `known` tells whether the value read as a number. Number settings depend on it, while the
    // texture and flat names use `text` and ignore it.
    bool known = TryParseSettingValue(text, value);
    if (key == "GRID") {
        if (known) {
            // Only the low byte decides: 1 and -1 switch the grid on, 0 and 256 switch it off. The
            // other switches read their values the same way.
            UseGrid = (value & 0xFF) != 0;
        }
    } else if (key == "SNAP") {
        if (known) {
            UseSnap = (value & 0xFF) != 0;
        }
    } else if (key == "GRIDSIZE") {
        if (known && IsGridSize(value)) {
            DefaultGridSize = uint8_t(value);
        }
    } else if (key == "SNAPSIZE") {
        if (known && IsGridSize(value)) {
            DefaultSnapSize = uint8_t(value);
        }
    } else if (key == "GRIDPOINTS") {
        SetByte(known, value, GridPointColour);
    } else if (key == "ORIGINLINEPOINTS") {
        SetByte(known, value, OriginLinePointColour);
    } else if (key == "ORIGIN") {
        SetByte(known, value, OriginColour);
    } else if (key == "BORDER") {
        SetByte(known, value, BorderColour);
    } else if (key == "WALLABOVETEXTURE") {
        SetName(text, DefaultUpper);
    } else if (key == "WALLBELOWTEXTURE") {
        SetName(text, DefaultLower);
    } else if (key == "WALLTEXTURE") {
        SetName(text, DefaultWall);
    } else if (key == "FLOORHEIGHT") {
        if (known) {
            NewFloorHeight = value;
        }
    } else if (key == "CEILINGHEIGHT") {
        if (known) {
            NewCeilingHeight = value;
        }
    } else if (key == "FLOORTEXTURE") {
        SetName(text, NewFloorFlat);
    } else if (key == "CEILINGTEXTURE") {
        SetName(text, NewCeilingFlat);
    } else if (key == "BRIGHTNESS") {
        if (known) {
            NewBrightness = value;
        }
    } else if (key == "SHOWMARKS") {
        if (known) {
            ShowSideMarks = (value & 0xFF) != 0;
        }
    } else if (key == "SHOWPLACES") {
        if (known) {
            ShowPlaceMarks = (value & 0xFF) != 0;
        }
    } else if (key == "RUNSKILL") {
        if (known && value >= 1 && value <= 5) {
            RunSkill = uint8_t(value);
        }
    } else if (key == "ZOOMRATIOTOP") {
        // Refusing values below 1 here and for the bottom part keeps the later division away from
        // zero.
        if (known && value >= 1) {
            // The first line starts from 1, so the default 5 drops out; further lines multiply.
            // Two lines of 3 and 2 make a top of 6, and with a bottom of 4 the factor is 1.5.
            ratio.top = (ratio.topSeen ? ratio.top : 1.0) * value;
            ratio.topSeen = true;
        }
    } else if (key == "ZOOMRATIOBOT") {
        if (known && value >= 1) {
            ratio.bottom = (ratio.bottomSeen ? ratio.bottom : 1.0) * value;
            ratio.bottomSeen = true;
        }
    } else if (key == "POLYPOINTS") {
        // Three corners are the fewest that enclose an area.
        if (known && value >= 3 && value <= 64) {
            PolygonCorners = value;
        }
    } else {
        // Reached only by keys not matched above, which apply in whatever section they stand. A
        // colour key counts only under its own section, so before the first heading, or under an
        // unknown one, it is ignored.
        for (const SectionColourKey& entry : SectionColourKeys) {
            if (section == entry.section && key == entry.key) {
                SetByte(known, value, *entry.colour);
                break;
            }
        }
    }
}

// The result says only whether the file exists, not whether its lines were understood. Without the
// file the zoom factors are still computed, from the default ratio.
bool LoadConfig() {
    ZoomRatio ratio{DefaultZoomTop, false, DefaultZoomBottom, false};
    bool found = false;
    std::string path = KaldoPathFile("KALDO.CFG");
    if (FileExists(path)) {
        found = true;
        std::string section;
        for (const std::string& line : ReadSettingsFile(path)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            if (line[0] == '[') {
                // The section holds until the next heading. It is upper-cased like the keys, so
                // "[Line]" and "[LINE]" are the same.
                section = SectionName(line);
                UpperCaseText(section);
                continue;
            }
            ReadConfigLine(section, line, ratio);
        }
    }
    // A ratio that does not zoom in (1 or below) would stall every zoom loop.
    ZoomInFactor = ratio.top / ratio.bottom;
    // A file that gives only a top of 3 keeps the bottom of 4, and 0.75 falls back to 1.25.
    // Written as a negated comparison, the test also catches a result that is not a number.
    if (!(ZoomInFactor > 1.0)) {
        ZoomInFactor = double(DefaultZoomTop) / double(DefaultZoomBottom);
    }
    ZoomOutFactor = 1.0 / ZoomInFactor;
    // ReadConfigLine has no key for these two, so each load puts them back to type 1 and flags 7,
    // with or without a file. NewThingAngle has no key either, but keeps its value.
    NewThingType = 1;
    NewThingFlags = 7;
    return found;
}
