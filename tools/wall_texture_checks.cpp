#include "tools/wall_texture_checks.h"
#include "editor/edit_modes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "level/kaldo_config.h"
#include "level/map_queries.h"
#include "level/object_list.h"
#include "level/preferences.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "platform/sound_unit.h"
#include "tools/checker_questions.h"

// The six wall parts of a line that the steps look at.
enum WallPart { RightUpper, RightLower, RightMiddle, LeftUpper, LeftLower, LeftMiddle };

// The name up to its first NUL is "-" (TrimNameAtNul without the copy or
// the search).
static bool IsNoTexture(const std::string& name) {
    return !name.empty() && name[0] == '-' && (name.size() == 1 || name[1] == '\0');
}

static bool IsSkyFlat(const std::string& flat) {
    static const std::string sky = PadName8("F_SKY1");
    return flat == sky;
}

bool NotBothSkyFlats(const std::string& flat1, const std::string& flat2) {
    return !BothSkyFlats(flat1, flat2);
}

bool BothSkyFlats(const std::string& flat1, const std::string& flat2) {
    return IsSkyFlat(flat1) && IsSkyFlat(flat2);
}

bool UpperTileCheckApplies(const LineDef* line) {
    // The sectors are read only once both are known to exist; a line without two sectors is always
    // subject to the check.
    return !LineTwoSidedBySectors(line) || NotBothSkyFlats(line->rightSide->sector->ceilingFlat,
                                                           line->leftSide->sector->ceilingFlat);
}

bool LowerTileCheckApplies(const LineDef* line) {
    return !LineTwoSidedBySectors(line) ||
           NotBothSkyFlats(line->rightSide->sector->floorFlat, line->leftSide->sector->floorFlat);
}

// The first TextureTable entry of each name, while the checker runs. Names
// of eight characters (all that a level and the table normally hold) sit in
// an open table by their bytes taken as one number (index 0 an empty slot:
// the table's entries start at 1), so a look-up is a multiply and a compare
// or two; other names are kept by their text.
struct MemoSlot {
    uint64_t key;
    int index;
};
static std::vector<MemoSlot> TextureIndexMemo; // a power of two long, at most half full
static std::unordered_map<std::string, int> OddTextureIndexMemo;
static bool TextureIndexMemoOn = false;

static uint64_t NameKey(const std::string& name) {
    uint64_t key = 0;
    std::memcpy(&key, name.data(), sizeof key);
    return key;
}

// The slot holding the key, or the empty one where it would go.
static MemoSlot& MemoSlotOf(uint64_t key) {
    size_t mask = TextureIndexMemo.size() - 1;
    size_t k = size_t((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (TextureIndexMemo[k].index != 0 && TextureIndexMemo[k].key != key) {
        k = (k + 1) & mask;
    }
    return TextureIndexMemo[k];
}

void StartTextureIndexMemo() {
    size_t slots = 16;
    while (slots < 2 * size_t(std::max(TextureCount, 0))) {
        slots *= 2;
    }
    TextureIndexMemo.assign(slots, MemoSlot{0, 0});
    OddTextureIndexMemo.clear();
    for (int i = 1; i <= TextureCount; i++) {
        const std::string& name = TextureTable[i].name;
        if (name.size() == 8) {
            MemoSlot& slot = MemoSlotOf(NameKey(name));
            if (slot.index == 0) { // the first entry of a name holds
                slot = MemoSlot{NameKey(name), i};
            }
        } else {
            OddTextureIndexMemo.emplace(name, i);
        }
    }
    TextureIndexMemoOn = true;
}

void StopTextureIndexMemo() {
    TextureIndexMemoOn = false;
    TextureIndexMemo.clear();
    OddTextureIndexMemo.clear();
}

// WallTextureIndex, from the memo while it is on.
static int TextureIndex(const std::string& name) {
    if (!TextureIndexMemoOn) {
        return WallTextureIndex(name);
    }
    if (name.size() == 8) {
        return MemoSlotOf(NameKey(name)).index;
    }
    auto found = OddTextureIndexMemo.find(name);
    return found != OddTextureIndexMemo.end() ? found->second : 0;
}

bool IsWindowTexture(const std::string& name) {
    int index = TextureIndex(name);
    return index > 0 && TextureTable[index].isWindow != 0;
}

bool IsSolidMiddle(const std::string& name) {
    if (IsNoTexture(name)) {
        return false;
    }
    int index = TextureIndex(name);
    return index == 0 || TextureTable[index].isWindow == 0;
}

static bool IsUpper(WallPart part) {
    return part == RightUpper || part == LeftUpper;
}

static bool IsMiddle(WallPart part) {
    return part == RightMiddle || part == LeftMiddle;
}

// The texture field of the part; nullptr when its side is absent.
static std::string* WallTexture(LineDef* line, WallPart part) {
    bool right = part == RightUpper || part == RightLower || part == RightMiddle;
    SideDef* side = right ? line->rightSide : line->leftSide;
    if (side == nullptr) {
        return nullptr;
    }
    if (IsMiddle(part)) {
        return &side->middleTexture;
    }
    return IsUpper(part) ? &side->upperTexture : &side->lowerTexture;
}

static int32_t WallHeight(const LineDef* line, WallPart part) {
    switch (part) {
    case RightUpper:
        return RightUpperWallHeight(line);
    case RightLower:
        return RightLowerWallHeight(line);
    case RightMiddle:
        return RightMiddleHeight(line);
    case LeftUpper:
        return LeftUpperWallHeight(line);
    case LeftLower:
        return LeftLowerWallHeight(line);
    default:
        return LeftMiddleHeight(line);
    }
}

// The KALDO.CFG texture that replaces a missing or unfit one of the part.
static const std::string& DefaultTexture(WallPart part) {
    if (IsMiddle(part)) {
        return DefaultWall;
    }
    return IsUpper(part) ? DefaultUpper : DefaultLower;
}

// The wall has height (both sides then have sectors) and its sky condition
// holds: upper walls between two sky ceilings and lower walls between two
// sky floors are open to the sky and need no texture.
static bool WallNeedsTexture(const LineDef* line, WallPart part) {
    // Guards the sector reads below. Only upper and lower parts are passed in; a middle part would
    // get the floor test.
    if (WallHeight(line, part) <= 0) {
        return false;
    }
    const Sector* right = line->rightSide->sector;
    const Sector* left = line->leftSide->sector;
    if (IsUpper(part)) {
        return NotBothSkyFlats(right->ceilingFlat, left->ceilingFlat);
    }
    return NotBothSkyFlats(right->floorFlat, left->floorFlat);
}

bool FixTwoSidedFlags(bool report) {
    int changed = 0;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // The sectors decide, not the flag: a flag without two sectors is removed, and a missing
        // one is added.
        bool want = LineTwoSidedBySectors(line);
        bool has = (line->flags & LineFlagTwoSided) != 0;
        if (want != has) {
            // SetFlagBit works on a signed variable, so the flags go through a copy and back. Bit
            // 2 is the flag tested above.
            int16_t flags = static_cast<int16_t>(line->flags);
            SetFlagBit(2, flags, want);
            line->flags = static_cast<uint16_t>(flags);
            changed++;
        }
    }
    if (changed > 0 && report) {
        MarkCheckerFix();
        ShowCheckerNotice(9, "Line Error", "I fixed the TWO-SIDED flag|on some lines.",
                          "Hey, thanks!", changed);
    }
    // True means go on, as in the other steps; report affects only the notice, not the repair.
    return true;
}

// One missing-texture or tiling step: presents the lines, asks, and on the
// fix gives every listed line's part its default texture.
static bool RunPartStep(int step, const std::vector<LineDef*>& lines, WallPart part,
                        const std::string& text, const std::string& topic,
                        const std::string& fixLabel) {
    // Leaving here also keeps FixChosen from being read without a question having been asked.
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(step, lines, "Line Error", text, topic, fixLabel, true);
    if (FixChosen) {
        // The part is not tested again here: each line in Selection that has the side gets the
        // default.
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            std::string* texture = WallTexture(line, part);
            if (texture != nullptr) {
                *texture = DefaultTexture(part);
            }
        }
    }
    return EndLineStep(goOn, FixChosen);
}

static const char* const MissingIntro = "   The selected line(s) do not have   |";

// The upper and lower wall steps: the wall needs a texture and has "-".
static bool MissingPartStep(int step, WallPart part, const std::string& what) {
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // The order matters: WallNeedsTexture is true only with height, hence with both sides
        // present, so the pointer from WallTexture can be dereferenced.
        if (WallNeedsTexture(line, part) && IsNoTexture(*WallTexture(line, part))) {
            lines.push_back(line);
        }
    }
    return RunPartStep(step, lines, part, MissingIntro + what, "bmiss", "Add Textures");
}

bool CheckMissingMiddle() {
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        int kind = 0;
        // Only lines with a sector on one side are considered, since there the middle part is the
        // whole wall; between two sectors "-" in the middle is a normal opening. A kind of 1 means
        // the right side has the sector.
        if (LineSideKind(line, kind)) {
            const SideDef* side = kind == 1 ? line->rightSide : line->leftSide;
            if (IsNoTexture(side->middleTexture)) {
                lines.push_back(line);
            }
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn =
        AskAboutLines(10, lines, "Line Error", std::string(MissingIntro) + "middle textures.",
                      "bmiss", "Add Textures", true);
    if (FixChosen) {
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            for (SideDef* side : {line->rightSide, line->leftSide}) {
                // Only the side with the sector is filled; a side record without one keeps its
                // "-".
                if (side != nullptr && side->sector != nullptr &&
                    IsNoTexture(side->middleTexture)) {
                    side->middleTexture = DefaultWall;
                }
            }
        }
    }
    return EndLineStep(goOn, FixChosen);
}

bool CheckRightUpperMissing() {
    return MissingPartStep(11, RightUpper, "right side wall above textures.");
}

bool CheckRightLowerMissing() {
    return MissingPartStep(12, RightLower, "right side wall below textures.");
}

bool CheckLeftUpperMissing() {
    return MissingPartStep(13, LeftUpper, "left side wall above textures.");
}

bool CheckLeftLowerMissing() {
    return MissingPartStep(14, LeftLower, "left side wall below textures.");
}

// The sectored side of a line that only one side's sector borders; nullptr else.
static SideDef* OnlySectoredSide(LineDef* line) {
    int kind = 0;
    if (!LineSideKind(line, kind)) {
        return nullptr;
    }
    return kind == 1 ? line->rightSide : line->leftSide;
}

// The upper and lower parts whose window textures the window step tests, in its order.
static const WallPart WindowTestedParts[] = {RightUpper, RightLower, LeftLower, LeftUpper};

bool CheckWindowOnSolid() {
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        SideDef* only = OnlySectoredSide(line);
        // The middle part is tested only on lines with a single sector. Between two sectors a
        // window texture in the middle is proper, as a grating for instance.
        bool offends = only != nullptr && IsWindowTexture(only->middleTexture);
        for (WallPart part : WindowTestedParts) {
            // Height is tested first because WallTexture may give nullptr for a line with one
            // side. Once a part offends, the rest are not looked at.
            offends = offends ||
                      (WallHeight(line, part) >= 1 && IsWindowTexture(*WallTexture(line, part)));
        }
        if (offends) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(15, lines, "Line Error",
                              "The selected lines have \"window\"|textures on solid areas.",
                              "bmiss", "New Textures", true);
    if (FixChosen) {
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            SideDef* only = OnlySectoredSide(line);
            // Each part is tested again, since a line is listed for one bad part and its others
            // may be fine: with a window texture above and a solid one below, only the upper
            // becomes DefaultUpper.
            if (only != nullptr && IsWindowTexture(only->middleTexture)) {
                only->middleTexture = DefaultWall;
            }
            for (WallPart part : WindowTestedParts) {
                std::string* texture = WallTexture(line, part);
                if (WallHeight(line, part) > 0 && IsWindowTexture(*texture)) {
                    *texture = DefaultTexture(part);
                }
            }
        }
    }
    return EndLineStep(goOn, FixChosen);
}

// A wall that is too short to tile: it has height, its texture is a known
// solid texture, and the texture is below 128 and below the wall's height.
static bool WallTooShortToTile(LineDef* line, WallPart part) {
    int32_t height = WallHeight(line, part);
    if (height <= 0) {
        return false;
    }
    if (IsUpper(part) && !UpperTileCheckApplies(line)) {
        return false;
    }
    bool lower = part == RightLower || part == LeftLower;
    if (lower && !LowerTileCheckApplies(line)) {
        return false;
    }
    const std::string* texture = WallTexture(line, part);
    if (texture == nullptr || IsNoTexture(*texture)) {
        return false;
    }
    int index = TextureIndex(*texture);
    if (index == 0 || TextureTable[index].isWindow != 0) {
        return false;
    }
    int16_t textureHeight = TextureTable[index].height;
    return textureHeight < 128 && textureHeight < height;
}

static bool TileStep(int step, WallPart part, const std::string& what) {
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (WallTooShortToTile(line, part)) {
            lines.push_back(line);
        }
    }
    return RunPartStep(step, lines, part,
                       "The selected line(s) " + what +
                           "|textures are too short to tile vertically.",
                       "btile", "New Textures");
}

bool CheckLeftMiddleTile() {
    return TileStep(16, LeftMiddle, "left side middle");
}

bool CheckRightMiddleTile() {
    return TileStep(17, RightMiddle, "right side middle");
}

bool CheckRightUpperTile() {
    return TileStep(18, RightUpper, "right side upper");
}

bool CheckRightLowerTile() {
    return TileStep(19, RightLower, "right side lower");
}

bool CheckLeftUpperTile() {
    return TileStep(20, LeftUpper, "left side upper");
}

bool CheckLeftLowerTile() {
    return TileStep(21, LeftLower, "left side lower");
}

// An absent side counts as having no solid middle, so callers can pass either side unchecked.
static bool SolidMiddleOn(const SideDef* side) {
    return side != nullptr && IsSolidMiddle(side->middleTexture);
}

bool CheckTwoSidedMiddle() {
    // With the preference switched off the step is skipped and the checker goes on.
    if (Preferences.switches[TwoSidedMiddleCheckOn] == 0) {
        return true;
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        // Goes by the stored flag, not by the sectors, so a line with a stale flag is judged by
        // that flag.
        bool twoSided = (line->flags & LineFlagTwoSided) != 0;
        if (twoSided && (SolidMiddleOn(line->rightSide) || SolidMiddleOn(line->leftSide))) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return true;
    }
    bool goOn = AskAboutLines(27, lines, "Line Warning",
                              "The selected two-sided line(s) have|middle textures. (Warning only)",
                              "bwarn", "Clear", false);
    if (FixChosen) {
        for (LineDef* line : ObjectListItems<LineDef>(Selection)) {
            for (SideDef* side : {line->rightSide, line->leftSide}) {
                // Only a solid side is cleared: with a solid middle on the right and a window
                // texture on the left, the left one stays.
                if (SolidMiddleOn(side)) {
                    side->middleTexture = PadName8("-");
                }
            }
        }
    }
    return EndLineStep(goOn, FixChosen);
}
