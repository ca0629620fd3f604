// Checks the content of the shipped type and name lists against the games'
// own facts, written down here on their own: every line special with its
// trigger and repeat, every thing with its radius, solidity, sprite and the
// games it is in, and the textures and flats that only one of the two games
// has (the freedoom WADs hold both games' names, so they cannot tell).

#include "data_files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Trigger and repeat of every special of the games (1 once, R repeatable).
struct LineFact {
    // Compared as a plain number, so the list's zero-padded "011" and the fact 11 meet.
    int special;
    // Two characters, trigger then repeat, matched against the start of the list's description.
    // "--" stands where a special has neither, as 48 does.
    const char* codes;
};
// Numbers 78 and 85 are left out on purpose: the last loop of the test below reports a list entry
// with a number not found here. The order of the rows does not matter, since each is looked up by
// its number.
const LineFact LineFacts[] = {
    {1, "DR"},   {2, "W1"},   {3, "W1"},   {4, "W1"},   {5, "W1"},   {6, "W1"},   {7, "S1"},
    {8, "W1"},   {9, "S1"},   {10, "W1"},  {11, "X1"},  {12, "W1"},  {13, "W1"},  {14, "S1"},
    {15, "S1"},  {16, "W1"},  {17, "W1"},  {18, "S1"},  {19, "W1"},  {20, "S1"},  {21, "S1"},
    {22, "W1"},  {23, "S1"},  {24, "G1"},  {25, "W1"},  {26, "DR"},  {27, "DR"},  {28, "DR"},
    {29, "S1"},  {30, "W1"},  {31, "D1"},  {32, "D1"},  {33, "D1"},  {34, "D1"},  {35, "W1"},
    {36, "W1"},  {37, "W1"},  {38, "W1"},  {39, "W1"},  {40, "W1"},  {41, "S1"},  {42, "SR"},
    {43, "SR"},  {44, "W1"},  {45, "SR"},  {46, "GR"},  {47, "G1"},  {48, "--"},  {49, "S1"},
    {50, "S1"},  {51, "X1"},  {52, "X1"},  {53, "W1"},  {54, "W1"},  {55, "S1"},  {56, "W1"},
    {57, "W1"},  {58, "W1"},  {59, "W1"},  {60, "SR"},  {61, "SR"},  {62, "SR"},  {63, "SR"},
    {64, "SR"},  {65, "SR"},  {66, "SR"},  {67, "SR"},  {68, "SR"},  {69, "SR"},  {70, "SR"},
    {71, "S1"},  {72, "WR"},  {73, "WR"},  {74, "WR"},  {75, "WR"},  {76, "WR"},  {77, "WR"},
    {79, "WR"},  {80, "WR"},  {81, "WR"},  {82, "WR"},  {83, "WR"},  {84, "WR"},  {86, "WR"},
    {87, "WR"},  {88, "WR"},  {89, "WR"},  {90, "WR"},  {91, "WR"},  {92, "WR"},  {93, "WR"},
    {94, "WR"},  {95, "WR"},  {96, "WR"},  {97, "WR"},  {98, "WR"},  {99, "SR"},  {100, "W1"},
    {101, "S1"}, {102, "S1"}, {103, "S1"}, {104, "W1"}, {105, "WR"}, {106, "WR"}, {107, "WR"},
    {108, "W1"}, {109, "W1"}, {110, "W1"}, {111, "S1"}, {112, "S1"}, {113, "S1"}, {114, "SR"},
    {115, "SR"}, {116, "SR"}, {117, "DR"}, {118, "D1"}, {119, "W1"}, {120, "WR"}, {121, "W1"},
    {122, "S1"}, {123, "SR"}, {124, "X1"}, {125, "W1"}, {126, "WR"}, {127, "S1"}, {128, "WR"},
    {129, "WR"}, {130, "W1"}, {131, "S1"}, {132, "SR"}, {133, "S1"}, {134, "SR"}, {135, "S1"},
    {136, "SR"}, {137, "S1"}, {138, "SR"}, {139, "SR"}, {140, "S1"}, {141, "W1"},
};

// Compares the list and the table in both directions. The file is first gathered into a map by
// number, then each fact is looked up in it, and last each gathered number is looked up among the
// facts. Without the last pass an invented special in the list would go unnoticed.
TEST(DataFacts, EveryLineSpecialHasItsTriggerAndRepeat) {
    std::map<int, std::string> codes; // special -> first two characters of its description
    for (const std::string& line : ReadDataLines("ltypes.dat")) {
        // Category headings begin with "[". The length of 7 covers three digits, a blank and three
        // characters of text, so the substr calls below have their columns.
        if (line.size() < 7 || line[0] == '[') {
            continue;
        }
        // Reads three decimal digits: a line beginning "001 DRD" gives special 1 and, from column
        // 4, the code "DR". Text that does not begin with a number would make stoi throw and fail
        // the test.
        int special = std::stoi(line.substr(0, 3));
        // Zero is no special of the games and may stand in the list more than once, so it must not
        // reach the duplicate check.
        if (special != 0) {
            // A repeated number is reported but does not stop the test; the later line's code then
            // replaces the earlier one.
            EXPECT_EQ(codes.count(special), 0u) << "special " << special << " twice";
            codes[special] = line.substr(4, 2);
        }
    }
    std::set<int> known;
    for (const LineFact& fact : LineFacts) {
        known.insert(fact.special);
        // Has to stop the test before the next line, where operator[] would add an empty code for
        // a missing special.
        ASSERT_EQ(codes.count(fact.special), 1u) << "special " << fact.special << " is missing";
        // One side is a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(codes[fact.special], fact.codes) << "special " << fact.special;
    }
    // The reverse direction: a number the list has and the table lacks fails here.
    for (const auto& [special, code] : codes) {
        EXPECT_EQ(known.count(special), 1u) << "special " << special << " is none of the games'";
    }
}

// A thing of the games: number, radius (a start's is the player's it makes,
// every non-solid decoration's the games' 20), solid (an obstacle in the lists;
// monsters are not marked), the sprite its picture comes from ("" for none),
// and whether Doom has it (Doom II has every one).
struct ThingFact {
    // The key both lists are searched by; the list writes it with four digits, so 1 stands there
    // as "0001".
    int number;
    int radius;
    // True where the list's name begins with "-". False therefore covers pickups, starts and
    // monsters alike, and says nothing about whether a monster blocks.
    bool obstacle;
    // Four characters, without the two that follow them in the list's sprite column.
    const char* sprite;
    // False means the thing must be absent from things.raw, not merely that it may be.
    bool inDoom;
};
// One table serves both lists. The row {65, 20, false, "CPOS", false}, for example, demands that
// things.raw has no thing 65 and that things2.raw has it with radius 20, no obstacle mark and
// sprite CPOS.
const ThingFact ThingFacts[] = {
    {1, 16, false, "PLAY", true},    {2, 16, false, "PLAY", true},
    {3, 16, false, "PLAY", true},    {4, 16, false, "PLAY", true},
    {11, 16, false, "PLAY", true},   {14, 20, false, "TFOG", true},
    {3004, 20, false, "POSS", true}, {9, 20, false, "SPOS", true},
    {65, 20, false, "CPOS", false},  {3001, 20, false, "TROO", true},
    {3002, 30, false, "SARG", true}, {58, 30, false, "SARG", true},
    {3006, 16, false, "SKUL", true}, {3005, 31, false, "HEAD", true},
    {69, 24, false, "BOS2", false},  {3003, 24, false, "BOSS", true},
    {68, 64, false, "BSPI", false},  {71, 31, false, "PAIN", false},
    {66, 20, false, "SKEL", false},  {67, 48, false, "FATT", false},
    {64, 20, false, "VILE", false},  {7, 128, false, "SPID", true},
    {16, 40, false, "CYBR", true},   {84, 20, false, "SSWV", false},
    {72, 16, false, "KEEN", false},  {88, 16, false, "BBRN", false},
    {89, 20, false, "", false},      {87, 20, false, "", false},
    {2005, 20, false, "CSAW", true}, {2001, 20, false, "SHOT", true},
    {82, 20, false, "SGN2", false},  {2002, 20, false, "MGUN", true},
    {2003, 20, false, "LAUN", true}, {2004, 20, false, "PLAS", true},
    {2006, 20, false, "BFUG", true}, {2007, 20, false, "CLIP", true},
    {2048, 20, false, "AMMO", true}, {2008, 20, false, "SHEL", true},
    {2049, 20, false, "SBOX", true}, {2010, 20, false, "ROCK", true},
    {2046, 20, false, "BROK", true}, {2047, 20, false, "CELL", true},
    {17, 20, false, "CELP", true},   {8, 20, false, "BPAK", true},
    {2011, 20, false, "STIM", true}, {2012, 20, false, "MEDI", true},
    {2014, 20, false, "BON1", true}, {2015, 20, false, "BON2", true},
    {2018, 20, false, "ARM1", true}, {2019, 20, false, "ARM2", true},
    {2013, 20, false, "SOUL", true}, {83, 20, false, "MEGA", false},
    {2022, 20, false, "PINV", true}, {2023, 20, false, "PSTR", true},
    {2024, 20, false, "PINS", true}, {2025, 20, false, "SUIT", true},
    {2026, 20, false, "PMAP", true}, {2045, 20, false, "PVIS", true},
    {5, 20, false, "BKEY", true},    {6, 20, false, "YKEY", true},
    {13, 20, false, "RKEY", true},   {40, 20, false, "BSKU", true},
    {39, 20, false, "YSKU", true},   {38, 20, false, "RSKU", true},
    {2035, 10, true, "BAR1", true},  {70, 16, true, "FCAN", false},
    {48, 16, true, "ELEC", true},    {30, 16, true, "COL1", true},
    {31, 16, true, "COL2", true},    {32, 16, true, "COL3", true},
    {33, 16, true, "COL4", true},    {36, 16, true, "COL5", true},
    {37, 16, true, "COL6", true},    {47, 16, true, "SMIT", true},
    {43, 16, true, "TRE1", true},    {54, 32, true, "TRE2", true},
    {2028, 16, true, "COLU", true},  {85, 16, true, "TLMP", false},
    {86, 16, true, "TLP2", false},   {34, 20, false, "CAND", true},
    {35, 16, true, "CBRA", true},    {44, 16, true, "TBLU", true},
    {45, 16, true, "TGRN", true},    {46, 16, true, "TRED", true},
    {55, 16, true, "SMBT", true},    {56, 16, true, "SMGT", true},
    {57, 16, true, "SMRT", true},    {41, 16, true, "CEYE", true},
    {42, 16, true, "FSKU", true},    {25, 16, true, "POL1", true},
    {26, 16, true, "POL6", true},    {27, 16, true, "POL4", true},
    {28, 16, true, "POL2", true},    {29, 16, true, "POL3", true},
    {49, 16, true, "GOR1", true},    {50, 16, true, "GOR2", true},
    {51, 16, true, "GOR3", true},    {52, 16, true, "GOR4", true},
    {53, 16, true, "GOR5", true},    {73, 16, true, "HDB1", false},
    {74, 16, true, "HDB2", false},   {75, 16, true, "HDB3", false},
    {76, 16, true, "HDB4", false},   {77, 16, true, "HDB5", false},
    {78, 16, true, "HDB6", false},   {63, 20, false, "GOR1", true},
    {59, 20, false, "GOR2", true},   {61, 20, false, "GOR3", true},
    {60, 20, false, "GOR4", true},   {62, 20, false, "GOR5", true},
    {15, 20, false, "PLAY", true},   {18, 20, false, "POSS", true},
    {19, 20, false, "SPOS", true},   {20, 20, false, "TROO", true},
    {21, 20, false, "SARG", true},   {22, 20, false, "HEAD", true},
    {23, 20, false, "", true},       {10, 20, false, "PLAY", true},
    {12, 20, false, "PLAY", true},   {24, 20, false, "POL5", true},
    {79, 20, false, "POB1", false},  {80, 20, false, "POB2", false},
    {81, 20, false, "BRS1", false},
};

// A thing line of a thing name list.
struct ListedThing {
    int radius;
    bool obstacle;
    std::string sprite; // four characters, "" for none
};

// Takes the fixed columns apart: number in 0-3, radius in 5-7, sprite in 9-14, name from 16. A
// line such as "2035 010 BAR1A0 -Barrel" gives thing 2035 with radius 10, sprite "BAR1" and the
// obstacle mark. Duplicates are reported here, because the map returned can no longer show them.
std::map<int, ListedThing> ListedThings(const std::string& file) {
    std::map<int, ListedThing> things;
    for (const std::string& line : ReadDataLines(file)) {
        // Skips headings and lines too short to hold a name, which keeps the column reads below,
        // up to index 16, inside the line.
        if (line.size() < 18 || line[0] == '[') {
            continue;
        }
        ListedThing thing;
        thing.radius = std::stoi(line.substr(5, 3));
        // A "-" in the first sprite column means no picture. Otherwise four of the six columns are
        // kept; the frame and rotation after them are not part of the facts.
        thing.sprite = line[9] == '-' ? "" : line.substr(9, 4);
        // Column 16 is the first character of the name, where a "-" marks an obstacle.
        thing.obstacle = line[16] == '-';
        int number = std::stoi(line.substr(0, 4));
        // Goes on after a duplicate, and the later line wins.
        EXPECT_EQ(things.count(number), 0u) << file << ": thing " << number << " twice";
        things[number] = thing;
    }
    return things;
}

// Runs the whole table against each list in turn, then looks for things in the list that the table
// does not know.
TEST(DataFacts, EveryThingHasItsRadiusSolidityAndSpriteInTheRightGames) {
    for (const char* file : {"things.raw", "things2.raw"}) {
        // The conversion to std::string is needed: comparing two const char* would compare
        // addresses.
        bool doom = std::string(file) == "things.raw";
        std::map<int, ListedThing> things = ListedThings(file);
        std::set<int> known;
        for (const ThingFact& fact : ThingFacts) {
            // Noted before the game is considered, so the set is the same for both lists.
            known.insert(fact.number);
            // For things2.raw this is true for each row; for things.raw it follows the row's last
            // column.
            bool expected = !doom || fact.inDoom;
            // Checks absence as well as presence: a Doom II thing found in things.raw gives 1
            // where 0 is expected. Stopping here also keeps the lookup below from adding an empty
            // entry for a missing thing.
            ASSERT_EQ(things.count(fact.number), expected ? 1u : 0u)
                << file << ": thing " << fact.number;
            if (!expected) {
                continue;
            }
            const ListedThing& thing = things[fact.number];
            EXPECT_EQ(thing.radius, fact.radius) << file << ": thing " << fact.number;
            EXPECT_EQ(thing.obstacle, fact.obstacle) << file << ": thing " << fact.number;
            EXPECT_EQ(thing.sprite, fact.sprite) << file << ": thing " << fact.number;
        }
        // Catches numbers that are in the list but in no row of the table.
        for (const auto& [number, thing] : things) {
            EXPECT_EQ(known.count(number), 1u) << file << ": thing " << number << " is unknown";
        }
    }
}

// The names of one game's list: texture or flat names, the first word of each line.
std::set<std::string> ListedNames(const std::string& file) {
    std::set<std::string> names;
    for (const std::string& line : ReadDataLines(file)) {
        // Lines beginning with "-", "[" or "=" are the group heads, sub-group heads and group ends
        // of the texture lists, not names.
        if (!line.empty() && line[0] != '-' && line[0] != '[' && line[0] != '=') {
            // Without a blank, find gives npos and substr then takes the whole line.
            names.insert(line.substr(0, line.find(' ')));
        }
    }
    return names;
}

// Tests absence alone: a name of one game must not be in the other's list. Whether each list holds
// its own game's names is not asked here.
TEST(DataFacts, TexturesAndFlatsOfOneGameStayOutOfTheOthersList) {
    // Doom's textures that Doom II dropped, and a few of Doom II's new ones.
    const char* doomOnly[] = {
        "AASTINKY", "ASHWALL",  "BLODGR1",  "BLODGR4",  "BRNBIGC",  "BRNBIGL",  "BRNBIGR",
        "BRNPOIS2", "BROVINE",  "BROWNWEL", "CEMPOIS",  "COMP2",    "COMPOHSO", "COMPTILE",
        "COMPUTE1", "COMPUTE2", "COMPUTE3", "DOORHI",   "GRAYDANG", "ICKDOOR1", "ICKWALL6",
        "LITE2",    "LITE4",    "LITE96",   "LITEBLU2", "LITEBLU3", "LITEMET",  "LITERED",
        "LITESTON", "MIDVINE1", "MIDVINE2", "NUKESLAD", "PLANET1",  "REDWALL1", "SKINBORD",
        "SKINTEK1", "SKINTEK2", "SKULWAL3", "SKULWALL", "SKY4",     "SLADRIP1", "SLADRIP3",
        "SP_DUDE3", "SP_DUDE6", "SP_ROCK2", "STARTAN1", "STONGARG", "STONPOIS", "TEKWALL2",
        "TEKWALL3", "TEKWALL5", "WOODSKUL",
    };
    // A sample and not the full set, so a Doom II texture missing from this array could still slip
    // into Doom's list unnoticed.
    const char* doom2Only[] = {
        "BIGBRIK1", "BRICK1",  "BSTONE1",  "CEMENT7",  "MIDBARS1", "MODWALL1", "PANEL1",
        "ROCK1",    "SK_LEFT", "SPCDOOR1", "SW1BRIK",  "SW1ZIM",   "TANROCK2", "TEKGREN1",
        "WOOD6",    "ZDOORB1", "ZZWOLF1",  "ZZZFACE1", "BFALL1",   "DBRAIN1",  "SFALL1",
    };
    std::set<std::string> doom = ListedNames("texts.raw");
    std::set<std::string> doom2 = ListedNames("texts2.raw");
    // Crosswise on purpose: Doom's names are looked for in Doom II's list, and the next loop does
    // the opposite.
    for (const char* name : doomOnly) {
        EXPECT_EQ(doom2.count(name), 0u) << name << " is not in Doom II";
    }
    for (const char* name : doom2Only) {
        EXPECT_EQ(doom.count(name), 0u) << name << " is not in Doom";
    }
    // For flats one direction is checked: these names belong to Doom II and must stay out of
    // Doom's list.
    std::set<std::string> flats = ListedNames("flats.raw");
    for (const char* name :
         {"GRASS1", "GRASS2", "GRNLITE1", "GRNROCK", "RROCK01", "RROCK20", "SLIME01", "SLIME16"}) {
        EXPECT_EQ(flats.count(name), 0u) << name << " is not in Doom";
    }
}

} // namespace
