// Writes the start scene (assets/scenes/Start.json: the splash that leads on to the menu) and
// the menu scene (assets/scenes/MainMenu.json), laid out for a 1280 x 720 screen.
// Usage: longshot_make_menu_scenes ASSETS_FOLDER

#include <string>
#include <vector>

#include "app/tools/OptionsJson.h"
#include "app/tools/RifleJson.h"
#include "app/tools/SceneCheck.h"
#include "app/tools/WidgetJson.h"

using namespace scenejson;

namespace {

constexpr const char* kTool = "longshot_make_menu_scenes";
constexpr const char* kManager = "MainMenuManager";

// The mission choice is a swiped row of cards with the next card peeking in at the side.
// The cells must sit at whole multiples of the pitch from the content's pivot for the middle
// one to grow: the pivot is on the first card's centre, 1.5 cells from the content's left
// edge (the row's width is the cards and their gaps + 2 spare cells), and the view, two cells
// less one gap wide, lets the content reach every card but stop short of half a pitch beyond.
constexpr int kMissionCards = 3;  // campaign, time attack, field training
constexpr float kCard = 340;
constexpr float kCardGap = 80;  // the middle card grows by 0.2 cells to each side
constexpr float kCardHeight = 300;
constexpr float kRowWidth = (kMissionCards + 2) * kCard + (kMissionCards - 1) * kCardGap;
constexpr float kRowView = 2 * kCard - kCardGap;

constexpr float kCell = 130;  // level buttons

std::string Canvas(const std::string& path) {
    return "Canvas/" + path;
}

// A headline with a dark copy under it, so it reads over the bright sky.
std::vector<json> Headline(const std::string& name, const std::string& text, Vec position, Vec size,
                           int fontSize) {
    const Vec top{0.5f, 1};
    return {Label(name + "Shadow", text, Rect(top, {position.x + 3, position.y - 4}, size),
                  fontSize, Rgba(0, 0, 0, 0.55f)),
            Label(name, text, Rect(top, position, size), fontSize)};
}

// A call of the menu controller's `operation` with a button name or a level number.
json MenuCall(const std::string& operation, const json& argument) {
    return Call(kManager, kManager, operation, argument);
}

// A button calling the menu's dispatch with `buttonName`.
json MenuButton(const std::string& buttonName, const std::string& caption, json rect,
                Look look = Look::Secondary, int fontSize = 30) {
    return PressButton(buttonName, caption, std::move(rect), MenuCall("MainMenu", buttonName), look,
                       fontSize);
}

json BackButton() {
    return MenuButton("Back", "BACK", Rect({0, 0}, {130, 64}, {200, 68}));
}

// ---- home ----------------------------------------------------------------------------------

json HomePanel() {
    json home = Panel("Home", true);
    std::vector<json> children = Headline("Title", "LONGSHOT", {0, -176}, {800, 130}, 104);
    children.push_back(
        Label("Tagline", "SNIPER  MISSIONS", Rect({0.5f, 1}, {0, -254}, {600, 44}), 30, kAccent));
    children.push_back(
        MenuButton("Play", "PLAY", Rect(kMiddle, {0, -40}, {400, 108}), Look::Primary, 54));
    // Settings in the middle: the link buttons beside it go when their links are empty.
    children.push_back(MenuButton("More", "MORE GAMES", Rect(kMiddle, {-280, -172}, {250, 72})));
    children.push_back(MenuButton("Setting", "SETTINGS", Rect(kMiddle, {0, -172}, {250, 72})));
    children.push_back(MenuButton("Rateus", "RATE US", Rect(kMiddle, {280, -172}, {250, 72})));
    children.push_back(
        MenuButton("Exit", "EXIT", Rect({0, 0}, {110, 56}, {160, 60}), Look::Secondary, 26));
    AddChildren(home, std::move(children));
    return home;
}

// ---- rifle panel ---------------------------------------------------------------------------

// A bar the player cannot drag: a slider from 0 to maxValue showing progress. `path` is the
// bar's own path in the scene, which its slider needs to find the fill.
json DisplayBar(const std::string& name, const std::string& path, json rect, float maxValue,
                Vec fillInset) {
    json bar = Object(name);
    bar["components"] = json::array({std::move(rect), Image(Rgba(0, 0, 0, 0.55f)),
                                     json{{"type", "Slider"},
                                          {"interactable", false},
                                          {"minValue", 0},
                                          {"maxValue", maxValue},
                                          {"value", 0},
                                          {"fillRect", path + "/Fill"},
                                          {"disabledColor", kWhite}}});
    json fill = Object("Fill");
    fill["components"] = json::array({json{{"type", "RectTransform"},
                                           {"anchorMin", {0, 0}},
                                           {"anchorMax", {0, 1}},
                                           {"sizeDelta", {fillInset.x, fillInset.y}}},
                                      Image(kAccent, {}, false)});
    AddChildren(bar, {fill});
    return bar;
}

// How far one upgrade has gone, 0..1.
json UpgradeBar(const std::string& name, Vec position) {
    return DisplayBar(name, Canvas("Rifle/Upgrade/Window/" + name),
                      Rect(kMiddle, position, {210, 22}), 1, {-4, -6});
}

// The lit column of the rifle the upgrade buttons improve, tagged under the window's top bar.
json UpgradeMark(const std::string& name, float x) {
    json mark = Object(name);
    mark["active"] = name == "BarretMark";  // rifle 1 is chosen at every menu start
    mark["components"] = json::array(
        {Rect(kMiddle, {x, 18}, {236, 236}), Image(Rgba(0.98f, 0.66f, 0.2f, 0.16f), {}, false)});
    AddChildren(mark,
                {Label("Tag", "UPGRADING", Rect({0.5f, 1}, {0, -10}, {236, 20}), 16, kAccent)});
    return mark;
}

json UpgradeView() {
    json view = Group("Upgrade", Stretch(), false);
    json window = Window("", {840, 284});
    window["components"][0] = Rect(kMiddle, {0, -120}, {840, 284});
    std::vector<json> rows;
    rows.push_back(Label("Heading", "UPGRADES", Rect(kMiddle, {-290, 100}, {200, 40}), 28, kAccent,
                         "MiddleLeft"));
    rows.push_back(UpgradeMark("BarretMark", -60));
    rows.push_back(UpgradeMark("BlastMark", 170));
    rows.push_back(Label("BarretHead", "BARRET", Rect(kMiddle, {-60, 100}, {220, 30}), 22, kMuted));
    rows.push_back(Label("BlastHead", "BLAST", Rect(kMiddle, {170, 100}, {220, 30}), 22, kMuted));
    const char* names[] = {"Zoom", "Range", "Stability"};
    const char* captions[] = {"ZOOM", "RANGE", "STABILITY"};
    for (int row = 0; row < 3; ++row) {
        const float y = 46 - row * 60.0f;
        rows.push_back(Label(std::string(names[row]) + "Name", captions[row],
                             Rect(kMiddle, {-290, y}, {200, 50}), 26, kWhite, "MiddleLeft"));
        rows.push_back(UpgradeBar(std::string("Barret") + names[row], {-60, y}));
        rows.push_back(UpgradeBar(std::string("Blast") + names[row], {170, y}));
        rows.push_back(
            MenuButton(names[row], "200", Rect(kMiddle, {350, y}, {100, 50}), Look::Primary, 24));
    }
    rows.push_back(Label("Note", "Each upgrade costs 200 points and goes to the marked rifle.",
                         Rect(kMiddle, {0, -114}, {780, 30}), 20, kMuted));
    AddChildren(window, std::move(rows));
    AddChildren(view, {window});
    return view;
}

// A card that chooses a rifle, with the marker that shows it is the chosen one.
// A rifle's own model turning about its middle, side on when the turn starts, muzzle to the
// right, on `layer`.
json TurningRifle(const std::string& name, bool barret, int layer) {
    json turn = Object(name, {0, 0.02f, 2.0f});
    turn["layer"] = layer;
    turn["components"] = json::array({json{{"type", "Animation"},
                                           {"clip", "animations/Turn.json"},
                                           {"clips", {"animations/Turn.json"}}}});
    json side = Object("Side");
    side["rotation"] = Array({0, 90, 0});
    side["layer"] = layer;
    json model = Object("Model", {0, -0.03f, barret ? -0.34f : -0.25f});
    model["layer"] = layer;
    model["components"] = json::array({RifleModel(barret)});
    side["children"] = json::array({model});
    turn["children"] = json::array({side});
    return turn;
}

// A view filling its widget: a camera drawn over the menu that sees only `layer`, with the
// models on it under a light of its own.
json ModelView(int layer, std::vector<json> models) {
    json view = Object("View");
    view["components"] = json::array({Stretch(),
                                      json{{"type", "Camera"},
                                           {"fieldOfView", 20},
                                           {"nearClipPlane", 0.1f},
                                           {"farClipPlane", 10},
                                           {"clearFlags", "Depth"},
                                           {"cullingMask", 1 << layer},
                                           {"overUi", true}},
                                      json{{"type", "RectViewport"}}});
    json light = Object("Light");
    light["rotation"] = Array({25, 15, 0});
    light["components"] =
        json::array({json{{"type", "Light"}, {"lightType", "Directional"}, {"intensity", 1.1f}}});
    models.push_back(light);
    view["children"] = std::move(models);
    return view;
}

json RifleCard(const std::string& name, const std::string& line, float x, bool chosen) {
    json card = Object(name);
    card["components"] = json::array(
        {Rect(kMiddle, {x, -120}, {390, 280}), Image(kWindow),
         json{{"type", "Button"}, {"onClick", json::array({MenuCall("MainMenu", name)})}}});
    const bool barret = name == "Barret";
    const int layer = barret ? 8 : 9;
    json picture = Object("Picture");
    picture["components"] = json::array(
        {Rect({0.5f, 1}, {0, -80}, {352, 132}), Image(Rgba(1, 1, 1, 0.05f), {}, false)});
    AddChildren(picture, {ModelView(layer, {TurningRifle("Turn", barret, layer)})});
    json marker = Object("Chosen");
    marker["active"] = chosen;
    marker["components"] =
        json::array({Rect({0.5f, 0}, {0, 4}, {382, 8}), Image(kAccent, {}, false)});
    AddChildren(card,
                {picture,
                 Label("Name", name == "Barret" ? "BARRET" : "BLAST",
                       Rect({0.5f, 0}, {0, 84}, {370, 48}), 36),
                 Label("Line", line, Rect({0.5f, 0}, {0, 40}, {370, 32}), 20, kMuted), marker});
    return card;
}

json ChoiceView() {
    json view = Group("Choice", Stretch(), false);
    AddChildren(view, {RifleCard("Barret", "Bolt action: heavy, far, steady", -210, true),
                       RifleCard("Blast", "Semi-automatic: quick shots", 210, false)});
    return view;
}

json MainView() {
    json view = Group("Main", Stretch());
    AddChildren(view, {MenuButton("Upgrade", "UPGRADE", Rect(kMiddle, {-260, -130}, {300, 80})),
                       MenuButton("Gun", "CHOOSE RIFLE", Rect(kMiddle, {260, -130}, {300, 80})),
                       MenuButton("Mission", "SELECT MISSION", Rect(kMiddle, {0, -245}, {440, 96}),
                                  Look::Primary, 40)});
    return view;
}

json RiflePanel() {
    json rifle = Panel("Rifle", false);
    std::vector<json> children = Headline("Title", "ARMORY", {0, -96}, {700, 80}, 64);
    // A soft light behind the chosen rifle's picture, which the menu turns about its vertical
    // axis.
    json glow = Object("Glow");
    glow["components"] = json::array({Rect(kMiddle, {0, 138}, {760, 300}),
                                      Image(Rgba(1, 0.8f, 0.55f, 0.35f), "textures/glow", false)});
    children.push_back(glow);
    // The menu sets and spins the chosen rifle's picture; the player sees the chosen rifle's
    // own model turning in its place.
    json picture = Object("GunImage");
    picture["components"] = json::array({Rect(kMiddle, {0, 138}, {450, 169}),
                                         Image(Rgba(1, 1, 1, 0), "textures/rifle_barret", false)});
    children.push_back(picture);
    constexpr int kChosenLayer = 7;
    json chosen = Object("ChosenRifle");
    chosen["components"] = json::array(
        {Rect(kMiddle, {0, 138}, {600, 225}), json{{"type", "ChosenRifleView"},
                                                   {"rifles",
                                                    {Canvas("Rifle/ChosenRifle/View/Barret"),
                                                     Canvas("Rifle/ChosenRifle/View/Blast")}}}});
    AddChildren(chosen, {ModelView(kChosenLayer, {TurningRifle("Barret", true, kChosenLayer),
                                                  TurningRifle("Blast", false, kChosenLayer)})});
    children.push_back(chosen);
    children.push_back(MainView());
    children.push_back(UpgradeView());
    children.push_back(ChoiceView());
    children.push_back(BackButton());
    AddChildren(rifle, std::move(children));
    return rifle;
}

// ---- missions and level lists --------------------------------------------------------------

json SnapCall(const std::string& content, const char* operation) {
    return json::array(
        {json{{"target", content}, {"component", "gridsnap"}, {"operation", operation}}});
}

json MissionCard(const std::string& buttonName, const std::string& title, const std::string& line) {
    json card = Object(buttonName);
    card["components"] = json::array(
        {json{{"type", "RectTransform"}, {"sizeDelta", {kCard, kCardHeight}}},
         Image(kWhite, "textures/mission_card"),
         json{{"type", "Button"}, {"onClick", json::array({MenuCall("MainMenu", buttonName)})}}});
    AddChildren(card,
                {Label("Title", title, Rect({0.5f, 0}, {0, 112}, {kCard - 20, 56}), 40),
                 Label("Line", line, Rect({0.5f, 0}, {0, 52}, {kCard - 30, 64}), 22, kMuted)});
    return card;
}

// The missions in a swiped row: a press on the row stops its glide, the release lets it
// snap to the nearer card, which stands enlarged in the middle.
json MissionRow() {
    const std::string content = Canvas("Mission/Row/Content");
    json row = Object("Row");
    row["components"] = json::array({Rect(kMiddle, {0, -20}, {kRowView, kCardHeight * 1.4f + 20}),
                                     Image(Rgba(0, 0, 0, 0)),
                                     json{{"type", "ScrollRect"},
                                          {"content", content},
                                          {"horizontal", true},
                                          {"vertical", false},
                                          {"movementType", "Clamped"},
                                          // A fling dies out within about a second, so the
                                          // snap takes over soon.
                                          {"decelerationRate", 0.001f}},
                                     json{{"type", "EventTrigger"},
                                          {"pointerDown", SnapCall(content, "touchDown")},
                                          {"pointerUp", SnapCall(content, "touchUp")}},
                                     // The neighbour cards fade at the view's edges.
                                     json{{"type", "RowFade"}}});
    json cards = Object("Content");
    json rect = Rect(kMiddle, {}, {kRowWidth, kCardHeight});
    rect["pivot"] = {1.5f * kCard / kRowWidth, 0.5f};
    cards["components"] = json::array({rect,
                                       json{{"type", "GridLayoutGroup"},
                                            {"padding", {{"left", static_cast<int>(kCard)}}},
                                            {"cellSize", {kCard, kCardHeight}},
                                            {"spacing", {kCardGap, 0}},
                                            {"constraint", "FixedRowCount"},
                                            {"constraintCount", 1}},
                                       json{{"type", "gridsnap"}}});
    AddChildren(cards, {MissionCard("1", "CAMPAIGN", "Levels 1 - 15"),
                        MissionCard("2", "TIME ATTACK", "Levels 21 - 30 against the clock"),
                        // The soldier's course on foot, loaded through the loading panel.
                        MissionCard("Training", "FIELD TRAINING", "The soldier's course on foot")});
    AddChildren(row, {cards});
    return row;
}

json Hint(const std::string& text) {
    return Label("Hint", text, Rect({0.5f, 0}, {0, 64}, {640, 34}), 22, kMuted);
}

json MissionPanel() {
    json mission = Panel("Mission", false);
    std::vector<json> children = Headline("Title", "SELECT MISSION", {0, -100}, {900, 90}, 64);
    children.push_back(MissionRow());
    children.push_back(Hint("Swipe for more missions"));
    children.push_back(BackButton());
    AddChildren(mission, std::move(children));
    return mission;
}

// A level button: a target, or the padlock while the level is locked, with its number below.
json LevelButton(int level) {
    json button = Object("Level" + std::to_string(level));
    button["components"] = json::array(
        {json{{"type", "RectTransform"}, {"sizeDelta", {kCell, kCell}}},
         Image(kWhite, level > 20 ? "textures/level_timed" : "textures/level_target"),
         json{{"type", "Levels"}, {"LevelNumber", level}, {"Locked", "textures/padlock"}},
         json{{"type", "Button"}, {"onClick", json::array({MenuCall("LevelSelection", level)})}}});
    AddChildren(button, {Label("Number", "LEVEL " + std::to_string(level),
                               Rect({0.5f, 0}, {0, -22}, {kCell + 40, 36}), 24)});
    return button;
}

// One centred row of level buttons, `y` canvas units above the middle of the screen.
json LevelLine(const std::string& name, int first, int last, float y) {
    const int count = last - first + 1;
    const float gap = 46;
    json line = Object(name);
    line["components"] =
        json::array({Rect(kMiddle, {0, y}, {count * kCell + (count - 1) * gap, kCell}),
                     json{{"type", "GridLayoutGroup"},
                          {"cellSize", {kCell, kCell}},
                          {"spacing", {gap, 0}},
                          {"constraint", "FixedRowCount"},
                          {"constraintCount", 1}}});
    for (int level = first; level <= last; ++level) {
        AddChildren(line, {LevelButton(level)});
    }
    return line;
}

constexpr float kUpperLine = 95;
constexpr float kLowerLine = -120;

json LevelsPanel() {
    json levels = Panel("Levels", false);
    // The two pages come first: the menu switches them as its first and second child. Back
    // from level n through the next-level button the menu shows page 1 for n up to 9 and
    // page 2 for 10 to 14, so page 1 ends with level 10 and the next level is always in view.
    json page1 = Group("Page1", Stretch());
    AddChildren(page1, {LevelLine("Upper", 1, 5, kUpperLine), LevelLine("Lower", 6, 10, kLowerLine),
                        Hint("Page 1 of 2"),
                        MenuButton("Next", "NEXT  >", Rect({1, 0}, {-130, 64}, {200, 68}))});
    json page2 = Group("Page2", Stretch(), false);
    AddChildren(page2,
                {LevelLine("Upper", 11, 13, kUpperLine), LevelLine("Lower", 14, 15, kLowerLine),
                 Hint("Page 2 of 2"),
                 MenuButton("Previous", "<  PREVIOUS", Rect({1, 0}, {-150, 64}, {240, 68}))});
    AddChildren(levels, {page1, page2});
    std::vector<json> more = Headline("Title", "CAMPAIGN", {0, -100}, {700, 90}, 64);
    more.push_back(BackButton());
    AddChildren(levels, std::move(more));
    return levels;
}

json TimedPanel() {
    json timed = Panel("Timed", false);
    std::vector<json> children = Headline("Title", "TIME ATTACK", {0, -100}, {800, 90}, 64);
    children.push_back(LevelLine("Upper", 21, 25, kUpperLine));
    children.push_back(LevelLine("Lower", 26, 30, kLowerLine));
    children.push_back(Hint("Hit the target before the clock runs out"));
    children.push_back(BackButton());
    AddChildren(timed, std::move(children));
    return timed;
}

// ---- score, settings, quit, loading --------------------------------------------------------

// The score plate: its text is the menu's score text, whose object the menu hides while the
// mission lists are open, so the plate goes with it.
json ScorePlate() {
    json score = Object("Score");
    score["components"] = json::array(
        {Rect({1, 1}, {-170, -104}, {300, 56}), Image(kWindow), TextOf("0", 34, kAccent)});
    AddChildren(score, {Label("Caption", "SCORE", Rect({0, 0.5f}, {52, 0}, {90, 40}), 20, kMuted)});
    return score;
}

json SettingToggle(const std::string& name, const std::string& caption, float y,
                   bool soundSetting) {
    json toggle = Object(name);
    const std::string path = Canvas("Settings/Window/" + name);
    toggle["components"] =
        json::array({Rect(kMiddle, {0, y}, {440, 64}), Image(Rgba(1, 1, 1, 0.06f)),
                     json{{"type", "Toggle"}, {"graphic", path + "/Box/Check"}}});
    if (soundSetting) {
        toggle["components"].push_back(
            json{{"type", "SettingPanel"}, {"currrentname", "Toggleaudio"}});
    }
    json box = Object("Box");
    box["components"] =
        json::array({Rect({1, 0.5f}, {-40, 0}, {48, 48}), Image(Rgba(0, 0, 0, 0.6f), {}, false)});
    json check = Object("Check");
    check["components"] = json::array({Stretch(8), Image(kAccent, {}, false)});
    AddChildren(box, {check});
    AddChildren(toggle, {Label("Label", caption, Rect({0, 0.5f}, {150, 0}, {260, 50}), 32, kWhite,
                               "MiddleLeft"),
                         box});
    return toggle;
}

// The toggles, then OPTIONS, the two info pages and CLOSE.
json SettingsPanel() {
    json settings = Panel("Settings", false, kDim);
    json window = Window("SETTINGS", {560, 600});
    AddChildren(
        window,
        {SettingToggle("Sound", "SOUND", 150, true), SettingToggle("Music", "MUSIC", 70, false),
         SettingToggle("Blood", "BLOOD", -10, false),
         MenuButton("Privacy", "PRIVACY", Rect(kMiddle, {-115, -175}, {210, 56}), Look::Secondary,
                    24),
         MenuButton("Credits", "CREDITS", Rect(kMiddle, {115, -175}, {210, 56}), Look::Secondary,
                    24),
         optionsjson::OptionsButton(Canvas(""), Rect(kMiddle, {0, -92}, {260, 56}), 26),
         MenuButton("Setting", "CLOSE", Rect(kMiddle, {0, -254}, {260, 64}), Look::Primary)});
    AddChildren(settings, {window});
    return settings;
}

// A page of text over the settings, closed with its button or the back key.
json InfoPanel(const std::string& name, const std::string& title, const std::string& text) {
    json page = Panel(name, false, kDim);
    const Vec size{960, 560};
    json window = Window(title, size);
    window["components"][1] = Image(Rgba(0.05f, 0.07f, 0.1f));  // nothing shows through the text
    AddChildren(
        window,
        {Label("Text", text, Rect(kMiddle, {0, -5}, {size.x - 80, 350}), 20, kWhite, "UpperLeft"),
         MenuButton("CloseInfo", "CLOSE", Rect(kMiddle, {0, -222}, {260, 64}), Look::Primary)});
    AddChildren(page, {window});
    return page;
}

json PrivacyPanel() {
    return InfoPanel(
        "Privacy", "PRIVACY",
        "Longshot keeps two small files on this device, in the game's own folder:\n\n"
        "- the progress file: the levels you have unlocked, your score, the upgrades you bought "
        "and the sound, music and blood settings;\n"
        "- the options file: your display and control options.\n\n"
        "Both stay on this device and go when the game is removed.\n\n"
        "The game sends nothing. It has no account, collects no personal data and opens no "
        "network connection. The advertisements it shows are its own promotions, drawn on this "
        "device.");
}

json CreditsPanel() {
    return InfoPanel(
        "Credits", "CREDITS",
        "Font: DejaVu Sans, Bitstream Vera licence (DejaVu changes in the public domain); the "
        "full text ships as fonts/LICENSE-DejaVu.txt.\n"
        "SDL2: zlib licence.\n"
        "Bullet Physics: zlib licence.\n"
        "OpenAL Soft: GNU LGPL 2.1, linked as a shared library you may replace.\n"
        "FreeType: FreeType Licence (FTL). Portions of this software are copyright \u00a9 The "
        "FreeType Project (www.freetype.org). All rights reserved.\n"
        "libepoxy (OpenGL loader), nlohmann/json and GLM: MIT licence.\n"
        "stb_truetype, stb_image and stb_image_write: public domain or MIT.\n"
        "Through FreeType: zlib (zlib licence), libpng (libpng licence), Brotli (MIT licence).");
}

json QuitPanel() {
    json quit = Panel("Quit", false, kDim);
    quit["components"].push_back(json{{"type", "QuitScript"}});
    json window = Window("QUIT LONGSHOT?", {600, 330});
    AddChildren(
        window,
        {Label("Question", "Your progress and upgrades are kept.",
               Rect(kMiddle, {0, 40}, {540, 40}), 24, kMuted),
         MenuButton("Yes", "YES", Rect(kMiddle, {-130, -50}, {220, 72}), Look::Secondary, 32),
         MenuButton("No", "NO", Rect(kMiddle, {130, -50}, {220, 72}), Look::Primary, 32),
         MenuButton("More", "MORE GAMES", Rect(kMiddle, {0, -130}, {300, 52}), Look::Secondary,
                    22)});
    AddChildren(quit, {window});
    return quit;
}

json LoadingPanel() {
    json loading = Panel("Loading", false);
    loading["components"].push_back(Image(kWhite, "textures/splash"));
    // The menu adds the frame time to the bar, and the mission loads 4 s after the press.
    json bar =
        DisplayBar("Bar", Canvas("Loading/Bar"), Rect({0.5f, 0}, {0, 120}, {600, 26}), 4, {-6, -6});
    std::vector<json> children = Headline("Title", "LOADING MISSION", {0, -430}, {900, 80}, 56);
    children.push_back(bar);
    children.push_back(Label("Tip", "Tip: a head shot earns twice the reward.",
                             Rect({0.5f, 0}, {0, 70}, {900, 36}), 24, kMuted));
    AddChildren(loading, std::move(children));
    return loading;
}

json AdNotice() {
    json notice = Object("Adsshow");
    notice["active"] = false;
    notice["components"] =
        json::array({Rect({0.5f, 0}, {0, 200}, {420, 56}), Image(kWindow),
                     TextOf("Advertisement...", 28, kWhite), json{{"type", "BannerAdsScript"}}});
    return notice;
}

json MenuCanvas() {
    json canvas = Object("Canvas");
    canvas["components"] =
        json::array({json{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}});
    json background = Object("Background");
    background["components"] = json::array({Stretch(), Image(kWhite, "textures/menu_background")});
    // Later children draw on top: the settings and quit windows over the home panel, the
    // loading panel over the list it was opened from.
    canvas["children"] =
        json::array({background, HomePanel(), RiflePanel(), MissionPanel(), LevelsPanel(),
                     TimedPanel(), ScorePlate(), SettingsPanel(), PrivacyPanel(), CreditsPanel(),
                     QuitPanel(), LoadingPanel(), AdNotice()});
    canvas["children"].push_back(optionsjson::OptionsScreen(Canvas("")));  // over every panel
    return canvas;
}

json Manager() {
    json manager = Object(kManager);
    std::vector<std::string> sliders;
    for (const char* rifle : {"Barret", "Blast"}) {
        for (const char* upgrade : {"Zoom", "Range", "Stability"}) {
            sliders.push_back(Canvas("Rifle/Upgrade/Window/") + rifle + upgrade);
        }
    }
    json gunslider = json::array(
        {sliders[0], sliders[1], sliders[2], nullptr, sliders[3], sliders[4], sliders[5]});
    manager["components"] = json::array(
        {json{{"type", "AudioSource"}, {"spatialBlend", 0}, {"playOnAwake", false}},
         json{{"type", kManager},
              {"Adsshow", Canvas("Adsshow")},
              {"Menupanel",
               {Canvas("Home"), Canvas("Rifle"), Canvas("Mission"), Canvas("Levels"),
                Canvas("Timed"), Canvas("Quit"), Canvas("Loading"), Canvas("Settings")}},
              {"LevelSelectedpanel", {Canvas("Levels/Page1"), Canvas("Levels/Page2")}},
              {"Toggleaudio", Canvas("Settings/Window/Sound")},
              {"ToggleMusic", Canvas("Settings/Window/Music")},
              {"Toggleblood", Canvas("Settings/Window/Blood")},
              {"click", "sounds/click"},
              {"music", "Music"},
              {"GunSelection",
               {Canvas("Rifle/Main"), Canvas("Rifle/Upgrade"), Canvas("Rifle/Choice"),
                Canvas("Rifle/Choice/Barret/Chosen"), Canvas("Rifle/Choice/Blast/Chosen")}},
              {"gunslider", gunslider},
              {"Scoretext", Canvas("Score")},
              {"gunimage", {"textures/rifle_barret", "textures/rifle_blast"}},
              {"gunimg", Canvas("Rifle/GunImage")},
              {"loadingslider", Canvas("Loading/Bar")},
              // The store pages are not known yet; the buttons open nothing until they are.
              {"moregamelink", ""},
              {"rateus", ""},
              {"link1", ""},
              {"link2", ""},
              {"linkbuttons",
               {Canvas("Home/More"), Canvas("Home/Rateus"), Canvas("Quit/Window/More")}},
              {"infopanel", {Canvas("Privacy"), Canvas("Credits")}},
              {"upgrademarker",
               {Canvas("Rifle/Upgrade/Window/BarretMark"),
                Canvas("Rifle/Upgrade/Window/BlastMark")}}}});
    return manager;
}

json MusicObject() {
    json music = Object("Music");
    music["components"] = json::array({json{{"type", "AudioSource"},
                                            {"clip", "sounds/menu_music"},
                                            {"loop", true},
                                            {"playOnAwake", true},
                                            {"volume", 0.6f},
                                            {"spatialBlend", 0},
                                            {"group", "Music"}}});
    return music;
}

json MenuScene() {
    return json{{"objects", json::array({MenuCanvas(), MusicObject(), Manager()})}};
}

// The splash: the title over the dusk picture; the menu follows 3 s later.
json StartScene() {
    json canvas = Object("Canvas");
    canvas["components"] =
        json::array({json{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}},
                     json{{"type", "Loading"}}});
    json picture = Object("Splash");
    picture["components"] = json::array({Stretch(), Image(kWhite, "textures/splash")});
    std::vector<json> children{picture};
    for (json& line : Headline("Title", "LONGSHOT", {0, -170}, {1100, 160}, 140)) {
        children.push_back(std::move(line));
    }
    children.push_back(
        Label("Tagline", "SNIPER  MISSIONS", Rect({0.5f, 1}, {0, -262}, {700, 50}), 34, kAccent));
    children.push_back(
        Label("Wait", "Loading...", Rect({0.5f, 0}, {0, 70}, {400, 40}), 24, kMuted));
    AddChildren(canvas, std::move(children));
    return json{{"objects", json::array({canvas})}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << kTool << " ASSETS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    Write(assets / "scenes/Start.json", StartScene(), kTool);
    Write(assets / "scenes/MainMenu.json", MenuScene(), kTool);
    CheckScenes(assets, {"scenes/Start.json", "scenes/MainMenu.json"}, kTool);
    return 0;
}
