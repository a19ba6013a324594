// The contract, mission and garage pages built from configuration and profile: what they
// lock, what the pop-up shows, and how a chosen mission reaches the game scene.
#include "economy/Garage.h"
#include "frame/GameManager.h"
#include "missions/MissionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/CarItem.h"
#include "screens/menus/CarItemPopup.h"
#include "screens/menus/ContractButton.h"
#include "screens/menus/ContractsGUI.h"
#include "screens/menus/GarageGUI.h"
#include "screens/menus/MissionButton.h"
#include "screens/menus/MissionsGUI.h"
#include "screens/menus/PopupUI.h"
#include "story/StoryController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Construction;
using platform::GameObject;
using platform::LogLevel;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

// Three vehicles, two contracts that need vehicles and one that needs none, and a contract
// with five missions of which two have no vehicle entry (None, Roller).
const char* kCars = R"({ "cars": [
  { "carType": "Excavator", "name": "car.Excavator", "sprite": "textures/cars/Excavator.png" },
  { "carType": "Truck", "name": "car.Truck", "sprite": "textures/cars/Truck.png" },
  { "carType": "Bulldozer", "name": "car.Bulldozer", "sprite": "textures/cars/Bulldozer.png" } ] })";
// Missions 1, 2 and 5 name a vehicle listed in kCars, while None and Roller have no entry there.
// Each mission also has its own sprite, different from the vehicle pictures, so a test can tell
// which of the two a button took.
const char* kMissions = R"({ "contractId": 1, "missions": [
  { "carType": "Excavator", "sprite": "textures/missions/m1.png" },
  { "carType": "Truck", "sprite": "textures/missions/m2.png" },
  { "carType": "None", "sprite": "textures/missions/m3.png" },
  { "carType": "Roller", "sprite": "textures/missions/m4.png" },
  { "carType": "Excavator", "sprite": "textures/missions/m5.png" } ] })";
// Contracts 2 and 3 both point at this one-mission list. Its length differs from the five missions
// of contract 1, so buttons left over from an earlier contract show up in a count.
const char* kShortMissions = R"({ "contractId": 2, "missions": [
  { "carType": "Bulldozer", "sprite": "textures/missions/n1.png" } ] })";
// A new profile owns the Excavator and the Truck but no Bulldozer, so contract 1 lacks nothing,
// contract 2 lacks one vehicle and contract 3 needs none. Only contract 1 has a contract template;
// the null of contract 2 leads to the error and the notice.
const char* kContracts = R"({ "contracts": [
  { "id": 1, "sprite": "textures/contracts/c1.png", "contractTemplate": "templates/c1.json",
    "contractName": "contract.1", "missionsConfig": "config/m1.json",
    "needCars": ["Excavator", "Truck"] },
  { "id": 2, "sprite": "textures/contracts/c2.png", "contractTemplate": null,
    "contractName": "contract.2", "missionsConfig": "config/m2.json",
    "needCars": ["Excavator", "Bulldozer"] },
  { "id": 3, "sprite": "textures/contracts/c3.png", "contractTemplate": null,
    "contractName": "contract.3", "missionsConfig": "config/m2.json", "needCars": [] } ] })";

// Item templates: a root with the behaviour and a button, a lock mark (off), a picture and
// a caption.
std::string ItemTemplate(const std::string& type, const std::string& fields) {
    // The raw string is cut in two places to insert the behaviour's type and its extra members. A
    // comma is written before the fields and a brace after them, so they must be one or more
    // complete JSON members without a trailing comma. Lock starts inactive, which means a visible
    // lock mark was switched on by the behaviour itself.
    return R"({ "name": "Item", "components": [ { "type": "RectTransform" },
      { "type": "Image" }, { "type": "Button" },
      { "type": ")" +
           type + R"(", )" + fields + R"( } ],
      "children": [
        { "name": "Lock", "id": "lock", "active": false, "components": [ { "type": "Image" } ] },
        { "name": "Picture", "id": "picture", "components": [ { "type": "Image" } ] },
        { "name": "Caption", "id": "caption", "components": [ { "type": "Text" } ] } ] })";
}

// References such as "#missions" name the id of another object in this scene. Missions, Popup,
// Message, Loading and Garage start inactive, so finding one of them by name means that something
// opened it. The contract and mission pages share one message dialog, and the showroom has a model
// for each vehicle in kCars.
const char* kScene = R"({ "objects": [
  { "name": "Contracts", "components": [ { "type": "ContractsGUI",
      "contractButtonTemplate": "templates/contract_button.json",
      "contractsConfig": "config/contracts.json", "missionsMenu": "#missions",
      "missionsGuiControl": "#missionList", "popupUI": "#popup",
      "messageDialog": "#message", "messageText": "#messageText" } ] },
  { "name": "Missions", "id": "missions", "active": false, "children": [
    { "name": "List", "id": "missionList", "components": [ { "type": "MissionsGUI",
        "missionButtonTemplate": "templates/mission_button.json",
        "carsConfig": "config/cars.json", "unavailableNotice": "#notice",
        "messageDialog": "#message", "messageText": "#messageText" } ] },
    { "name": "Notice", "id": "notice", "active": false } ] },
  { "name": "Popup", "id": "popup", "active": false, "components": [ { "type": "PopupUI",
      "carItemTemplate": "templates/popup_item.json", "itemsContainer": "#items",
      "carsConfig": "config/cars.json" } ],
    "children": [ { "name": "Items", "id": "items" } ] },
  { "name": "Message", "id": "message", "active": false, "children": [
    { "name": "Text", "id": "messageText", "components": [ { "type": "Text" } ] } ] },
  { "name": "GUI", "components": [ { "type": "GUIController", "screens": ["#loading"] } ] },
  { "name": "Loading", "id": "loading", "active": false,
    "components": [ { "type": "ScreenLoading", "canvases": ["#loading"] } ] },
  { "name": "Garage", "id": "garage", "active": false, "components": [ { "type": "GarageGUI",
      "carItemTemplate": "templates/garage_item.json", "carsConfig": "config/cars.json" } ] },
  { "name": "Showroom", "components": [ { "type": "Garage", "showCamera": "#showroomEye", "cars": [
      { "carModel": "#excavatorModel", "type": "Excavator" },
      { "carModel": "#truckModel", "type": "Truck" },
      { "carModel": "#bulldozerModel", "type": "Bulldozer" } ] } ],
    "children": [ { "name": "ExcavatorModel", "id": "excavatorModel" },
                  { "name": "TruckModel", "id": "truckModel" },
                  { "name": "BulldozerModel", "id": "bulldozerModel" },
                  { "name": "Eye", "id": "showroomEye",
                    "components": [ { "type": "Camera" } ] } ] }
] })";

// Holds one menu session. The constructor writes the content and readies the profile but loads no
// scene, so a test can change the profile first and then call Open(), which builds the pages from
// it. The accessors below reach into the loaded scene and need Open() to have run.
struct Menu {
    // Declared before the world, so it is constructed first and destroyed last, and stays in place
    // for as long as the world exists.
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = nullptr;
    // Names of the story events raised since construction, in order. A new Menu starts with an
    // empty list, which is what lets a test expect a count of exactly 1.
    std::vector<std::string> storyEvents;
    // The handle returned by Add(), needed by the destructor to take the listener off again.
    int storyListener = 0;

    explicit Menu(bool lockLevels) {
        platform::Application::SetSystemLanguage("English");
        // The first row is the header and each later row maps a key to its English text. The tests
        // compare finished captions: with {0} as 1 and {1} as Groundbreaking, the locked contract
        // text becomes "Finish contract 1 (Groundbreaking) first".
        test.WriteContent("Localization/English.txt",
                          "Key,English\nmissionNameText,Mission\ncontract.1,Groundbreaking\n"
                          "contract.2,Foundations\ncontract.3,Road works\n"
                          "car.Excavator,Excavator\ncar.Truck,Truck\ncar.Bulldozer,Bulldozer\n"
                          "menu.lockedContract,Finish contract {0} ({1}) first\n"
                          "menu.lockedContractLater,Later\n"
                          "menu.lockedMission,Finish mission {0} first\n");
        test.WriteContent("config/cars.json", kCars);
        test.WriteContent("config/m1.json", kMissions);
        test.WriteContent("config/m2.json", kShortMissions);
        test.WriteContent("config/contracts.json", kContracts);
        test.WriteContent("templates/c1.json", R"({ "name": "Contract1" })");
        // "#item" is the id of the template's root, which ItemTemplate does not write; the loop
        // below adds it. The other ids belong to the three children.
        test.WriteContent("templates/contract_button.json",
                          ItemTemplate("ContractButton", R"("lockImage": "#lock",
            "contractImage": "#picture", "contractButton": "#item", "caption": "#caption")"));
        test.WriteContent("templates/mission_button.json",
                          ItemTemplate("MissionButton", R"("lockImage": "#lock",
            "missionImage": "#picture", "missionButton": "#item", "caption": "#caption")"));
        test.WriteContent("templates/popup_item.json",
                          ItemTemplate("CarItemPopup", R"("lockImage": "#lock",
            "itemImage": "#picture", "caption": "#caption")"));
        test.WriteContent("templates/garage_item.json",
                          ItemTemplate("CarItem", R"("lockImage": "#lock",
            "itemImage": "#picture", "caption": "#caption")"));
        // Item roots refer to their own button as "#item".
        for (const char* name :
             {"contract_button", "mission_button", "popup_item", "garage_item"}) {
            std::string path = "templates/" + std::string(name) + ".json";
            std::string text = Read(path);
            // 14 is the length of the text "name": "Item" with its quotes, colon and space. The
            // first match is the root, because its name opens the template. The search text must
            // match ItemTemplate exactly: without a match find() returns npos and replace()
            // throws.
            text.replace(text.find("\"name\": \"Item\""), 14, R"("name": "Item", "id": "item")");
            test.WriteContent(path, text);
        }
        // Open() loads this scene by its file name without the extension. Construction_Map stands
        // for the game scene and holds a single object named Game, so finding that object proves
        // the switch happened.
        test.WriteContent("scenes/menutest.json", kScene);
        test.WriteContent("scenes/Construction_Map.json",
                          R"({ "objects": [ { "name": "Game" } ] })");

        // The callback captures this, so the fixture has to stay at one address and must remove
        // the listener before it goes away.
        storyListener = StoryController::raised().Add(
            [this](StoryEvent e) { storyEvents.push_back(StoryEventName(e)); });
        // Set before any page exists, so the contract buttons are built with the wanted lock rule
        // from the start.
        GameManager::Instance()->SetIsLockLevels(lockLevels);
        profile = PlayerProfile::Activate();
        test.Step(); // the profile reads its (new) file: Excavator, Truck and CraneTower owned
        // The chosen contract and mission are static and outlive a fixture. They are cleared here
        // and again in the destructor, so a test that expects no choice does not see the one made
        // by an earlier test.
        MissionController::selectContractTemplate = nullptr;
        MissionController::selectMissionIndex = 0;
    }
    // The body runs before the members are destroyed, so the listener is gone while storyEvents
    // still exists.
    ~Menu() {
        StoryController::raised().Remove(storyListener);
        MissionController::selectContractTemplate = nullptr;
        MissionController::selectMissionIndex = 0;
    }

    // Returns the file's whole text, whitespace included, because stream buffer iterators skip
    // nothing. A file that cannot be opened gives an empty string.
    std::string Read(const std::string& path) {
        std::ifstream in(test.contentFolder() / path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed load
    // therefore ends this helper but not the test that called it. The step gives the loaded pages
    // a frame to build their buttons.
    void Open() {
        ASSERT_TRUE(test.world().LoadSceneNow("menutest"));
        test.Step();
    }
    // Inactive objects are not found, so a null result stands for a closed page as well as for one
    // that does not exist.
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    ContractsGUI* contracts() { return Find("Contracts")->GetComponent<ContractsGUI>(); }
    // Goes through the contract page's reference instead of a search by path, since the list sits
    // under the Missions object, which is inactive until a contract is opened.
    MissionsGUI* missions() { return contracts()->missionsGuiControl.get(); }
    PopupUI* popup() { return platform::FindObjectOfType<PopupUI>(); }
    // Takes the contract's id, 1 to 3, not its position in the list. The id must exist in
    // kContracts, because the result is dereferenced at once.
    const ContractConfig& Contract(int id) {
        return *contracts()->contractsConfig->GetContractConfig(id);
    }
    /// The buttons of a page: interactable flag and caption, in sibling order.
    template <class T> static std::vector<T*> Items(const std::string& parentPath) {
        // Looks only at direct children that are active and carry a T. Items switched off while
        // they wait to be destroyed are left out, and so are children of another kind. A parent
        // that is missing or inactive gives an empty list, so callers check the size before they
        // index.
        std::vector<T*> found;
        GameObject* parent = Find(parentPath);
        if (!parent) return found;
        for (platform::Transform* child : parent->transform()->children())
            if (child->gameObject()->activeSelf())
                if (T* item = child->gameObject()->GetComponent<T>()) found.push_back(item);
        return found;
    }
};

// Reads the mark's own active flag, so the answer does not depend on whether the page around it is
// showing. An item without a Lock child counts as unlocked.
bool LockShown(const platform::Behaviour* item) {
    platform::Transform* lock = item->gameObject()->transform()->Find("Lock");
    return lock && lock->gameObject()->activeSelf();
}

// Tells whether the button accepts a press, which is separate from the item being locked: locked
// contracts and missions stay pressable so they can explain themselves.
bool Pressable(const platform::Behaviour* item) {
    return item->gameObject()->GetComponent<platform::Button>()->IsInteractable();
}

// Needs the Caption child with its Text, as ItemTemplate writes it; neither is checked for null.
std::string Caption(const platform::Behaviour* item) {
    return item->gameObject()
        ->transform()
        ->Find("Caption")
        ->gameObject()
        ->GetComponent<platform::Text>()
        ->text;
}

// Returns the configured path of the sprite, so a test compares which picture was chosen, not its
// pixels.
std::string Picture(const platform::Behaviour* item) {
    return item->gameObject()
        ->transform()
        ->Find("Picture")
        ->gameObject()
        ->GetComponent<platform::Image>()
        ->sprite;
}

} // namespace

TEST(MenuContracts, ButtonsLockWhatTheProfileHasNotUnlockedWhileLevelsLock) {
    // Contract 1 is unlocked by a new profile; 2 and 3 have no record yet.
    struct Case {
        bool lockLevels;
        // One entry per contract in list order, true where the contract should be unlocked. The
        // locked flag and the lock mark are both expected to be its opposite, while the button
        // itself accepts a press in either case.
        std::vector<bool> pressable;
    } cases[] = {{true, {true, false, false}}, {false, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lockLevels ? "levels locked" : "levels open");
        // A new fixture for each case starts with a new profile and an empty event list, so the
        // first case cannot affect the second.
        Menu menu(c.lockLevels);
        menu.Open();
        auto buttons = Menu::Items<ContractButton>("Contracts");
        ASSERT_EQ(buttons.size(), 3u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Object names count from 1 while the list counts from 0, so the button at index 0 is
            // Item_1 and shows c1.png.
            EXPECT_EQ(buttons[i]->gameObject()->name, "Item_" + std::to_string(i + 1));
            // A locked contract stays pressable: pressing it tells what opens it.
            EXPECT_TRUE(Pressable(buttons[i])) << i;
            EXPECT_EQ(buttons[i]->locked, !c.pressable[i]) << i;
            EXPECT_EQ(LockShown(buttons[i]), !c.pressable[i]) << i;
            EXPECT_EQ(Picture(buttons[i]), "textures/contracts/c" + std::to_string(i + 1) + ".png");
        }
        EXPECT_EQ(Caption(buttons[0]), "Groundbreaking");
        EXPECT_EQ(Caption(buttons[2]), "Road works");
        // The event belongs to the page, not to its buttons: three buttons are built and still it
        // is raised once.
        EXPECT_EQ(std::count(menu.storyEvents.begin(), menu.storyEvents.end(), "ContractsOpened"),
                  1);
    }
}

TEST(MenuContracts, AContractRecordThatIsLockedKeepsItsButtonLocked) {
    Menu menu(true);
    menu.profile->UnlockContract(2, false);
    // The record now exists but is marked locked. This differs from contracts 2 and 3 in the test
    // above, which are locked because they have no record at all.
    menu.profile->GetContractData(2)->locked = true;
    menu.Open();
    auto buttons = Menu::Items<ContractButton>("Contracts");
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[1]->locked);
    EXPECT_TRUE(LockShown(buttons[1]));
}

TEST(MenuContracts, AMissingVehicleOpensThePopupInsteadOfTheMissionsWhileLevelsLock) {
    // Contract 2, unlocked, needs an Excavator (owned) and a Bulldozer (not owned).
    Menu menu(true);
    // Without this record the press would stop at the message for locked contracts and never reach
    // the check for missing vehicles.
    menu.profile->UnlockContract(2, false);
    menu.Open();
    Menu::Items<ContractButton>("Contracts")[1]->Click();
    menu.test.Step();
    EXPECT_FALSE(Menu::Find("Missions"));
    // This line is logged when the missions open, so its absence shows that the pop-up took their
    // place and did not just cover them.
    EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Open contract with id=2"));
    ASSERT_TRUE(Menu::Find("Popup"));
    auto items = Menu::Items<CarItemPopup>("Popup/Items");
    // The pop-up lists every vehicle the contract needs, owned or not, and only the lock mark
    // tells them apart.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Caption(items[0]), "Excavator");
    EXPECT_EQ(Picture(items[0]), "textures/cars/Excavator.png");
    EXPECT_FALSE(LockShown(items[0]));
    EXPECT_EQ(Caption(items[1]), "Bulldozer");
    EXPECT_TRUE(LockShown(items[1]));
    EXPECT_EQ(std::count(menu.storyEvents.begin(), menu.storyEvents.end(), "ContractPopupOpened"),
              1);

    // Shown again, it lists the contract's vehicles once, not twice.
    menu.popup()->Show(menu.Contract(2));
    menu.test.Step();
    EXPECT_EQ(Menu::Items<CarItemPopup>("Popup/Items").size(), 2u);
    menu.popup()->Close();
    EXPECT_FALSE(Menu::Find("Popup"));
}

TEST(MenuContracts, OpeningGoesStraightToTheMissionsWhenNothingIsMissingOrLevelsAreOpen) {
    struct Case {
        const char* name;
        bool lockLevels;
        int contract;
    } cases[] = {{"levels open, vehicle missing", false, 2},
                 {"levels locked, no vehicle needed", true, 3},
                 {"levels locked, every vehicle owned", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu menu(c.lockLevels);
        menu.Open();
        // Called directly, not through the button. With levels locked, contract 3 has no profile
        // record, so pressing its button would show the locked message instead.
        menu.contracts()->OpenContract(menu.Contract(c.contract));
        menu.test.Step();
        EXPECT_TRUE(TestWorld::Logged(LogLevel::Info,
                                      "Open contract with id=" + std::to_string(c.contract)));
        EXPECT_TRUE(Menu::Find("Missions"));
        EXPECT_FALSE(Menu::Find("Popup"));
        ASSERT_NE(menu.missions(), nullptr);
        // Contracts 2 and 3 share a missions file, so the buttons alone could not tell which of
        // the two was opened.
        EXPECT_EQ(menu.missions()->contractInfo.id, c.contract);
    }
}

TEST(MenuMissions, MissionsBeyondTheLastUnlockedOneAreLockedWhileLevelsLock) {
    for (bool lockLevels : {true, false}) {
        SCOPED_TRACE(lockLevels ? "levels locked" : "levels open");
        Menu menu(lockLevels);
        // This is an index counted from 0, and it is included: 2 leaves missions 1, 2 and 3 open
        // and locks 4 and 5.
        menu.profile->GetContractData(1)->maxUnlockedMission = 2;
        menu.Open();
        menu.contracts()->OpenContract(menu.Contract(1));
        menu.test.Step();
        auto buttons = Menu::Items<MissionButton>("Missions/List");
        ASSERT_EQ(buttons.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const bool open = !lockLevels || i <= 2;
            EXPECT_EQ(buttons[i]->index, i);
            EXPECT_EQ(buttons[i]->contractId, 1);
            // The caption joins the translated word with the index plus one, so index 0 reads
            // "Mission 1".
            EXPECT_EQ(Caption(buttons[i]), "Mission " + std::to_string(i + 1));
            EXPECT_TRUE(Pressable(buttons[i])) << i;
            EXPECT_EQ(buttons[i]->locked, !open) << i;
            EXPECT_EQ(LockShown(buttons[i]), !open) << i;
        }
    }
}

TEST(MenuLocks, PressingALockedItemSaysWhatOpensItAndOpensNothing) {
    Menu menu(true);
    menu.profile->GetContractData(1)->maxUnlockedMission = 1;
    menu.Open();
    // Taken from the contract page but also valid for the mission page, because the scene gives
    // both the same dialog and text.
    GameObject* dialog = menu.contracts()->messageDialog.get();
    platform::Text* text = menu.contracts()->messageText.get();
    ASSERT_TRUE(dialog && text);
    auto contracts = Menu::Items<ContractButton>("Contracts");
    ASSERT_EQ(contracts.size(), 3u);

    // Contract 2 opens when contract 1 is finished; it opens neither missions nor pop-up.
    contracts[1]->Click();
    menu.test.Step();
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(text->text, "Finish contract 1 (Groundbreaking) first");
    EXPECT_FALSE(Menu::Find("Missions"));
    EXPECT_FALSE(Menu::Find("Popup"));
    EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Open contract with id=2"));

    // Missions 1 and 2 are open; mission 2 is the one to win before mission 3 or 5.
    contracts[0]->Click();
    menu.test.Step();
    auto missions = Menu::Items<MissionButton>("Missions/List");
    ASSERT_EQ(missions.size(), 5u);
    // Indexes 2 and 4 are missions 3 and 5. Both messages name mission 2, the last unlocked one
    // (index 1 plus one). For mission 5 that is not the mission just before it, since mission 4 is
    // locked too.
    for (int locked : {2, 4}) {
        SCOPED_TRACE(locked);
        // Hidden and emptied before each press, so the second mission cannot pass on what the
        // first one left behind.
        dialog->SetActive(false);
        text->SetText("");
        missions[locked]->Click();
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(text->text, "Finish mission 2 first");
    }
    EXPECT_EQ(MissionController::selectContractTemplate, nullptr) << "no mission was loaded";
}

TEST(MenuMissions, PicturesComeFromTheVehicleOrElseFromTheMission) {
    Menu menu(true);
    menu.Open();
    menu.contracts()->OpenContract(menu.Contract(1));
    menu.test.Step();
    auto buttons = Menu::Items<MissionButton>("Missions/List");
    ASSERT_EQ(buttons.size(), 5u);
    // A vehicle entry wins over the mission's own sprite, so mission 1 shows Excavator.png and not
    // m1.png. None and Roller have no entry and fall back to m3.png and m4.png.
    const char* expected[] = {"textures/cars/Excavator.png", "textures/cars/Truck.png",
                              "textures/missions/m3.png", "textures/missions/m4.png",
                              "textures/cars/Excavator.png"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Picture(buttons[i]), expected[i]) << i;
}

TEST(MenuMissions, AContractWithoutProfileRecordLocksNoneOfItsMissions) {
    Menu menu(true);
    menu.Open();
    // Init() is called directly here, so the test has to open the menu around the list itself.
    // While that parent is inactive, Items() would not find the list.
    menu.contracts()->missionsMenu->SetActive(true);
    menu.missions()->Init(menu.Contract(3)); // contract 3 has no record
    menu.test.Step();
    auto buttons = Menu::Items<MissionButton>("Missions/List");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(Pressable(buttons[0]));
}

TEST(MenuMissions, OpeningASecondContractReplacesTheMissionButtons) {
    // Levels are open because contract 2 needs a Bulldozer the profile lacks; with levels locked
    // the pop-up would open and the first list would stay.
    Menu menu(false);
    menu.Open();
    menu.contracts()->OpenContract(menu.Contract(1));
    menu.test.Step();
    ASSERT_EQ(Menu::Items<MissionButton>("Missions/List").size(), 5u);
    menu.contracts()->OpenContract(menu.Contract(2));
    EXPECT_TRUE(Menu::Items<MissionButton>("Missions/List").size() == 1u); // old ones off at once
    menu.test.Step();
    GameObject* list = Menu::Find("Missions/List");
    // childCount() includes inactive children, which Items() leaves out, so this shows the five
    // old buttons were destroyed and not only hidden.
    EXPECT_EQ(list->transform()->childCount(), 1u); // and gone by the frame's end
    EXPECT_EQ(menu.missions()->missionButtons.size(), 1u);
    EXPECT_EQ(Menu::Items<MissionButton>("Missions/List")[0]->contractId, 2);
}

TEST(MenuMissions, ChoosingAMissionHandsItToTheMissionControllerAndLoadsTheGame) {
    Menu menu(false);
    menu.Open();
    menu.contracts()->OpenContract(menu.Contract(1));
    menu.test.Step();
    Menu::Items<MissionButton>("Missions/List")[1]->Click();
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Load mission by index =1"));
    ASSERT_NE(MissionController::selectContractTemplate, nullptr);
    // The template is the one named for contract 1 in the contract list, and the index beside it
    // counts from 0, so 1 means mission 2.
    EXPECT_EQ(MissionController::selectContractTemplate->path, "templates/c1.json");
    EXPECT_EQ(MissionController::selectMissionIndex, 1);
    EXPECT_TRUE(Menu::Find("Loading")); // shown while the game scene loads
    // The loading screen is drawn before the load and again with its progress.
    menu.test.Step(2);
    EXPECT_TRUE(Menu::Find("Loading"));
    menu.test.Step();
    EXPECT_TRUE(Menu::Find("Game"));
    // The game scene replaced the menu instead of being added to it.
    EXPECT_FALSE(Menu::Find("Contracts"));
}

TEST(MenuMissions, AContractWithoutTemplateSaysSoAndStaysInTheMenu) {
    Menu menu(false);
    menu.Open();
    menu.contracts()->OpenContract(menu.Contract(2));
    menu.test.Step();
    Menu::Items<MissionButton>("Missions/List")[0]->Click();
    menu.test.Step();
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Error, "Contract 2 has no contract template: its missions cannot be played yet"));
    // The choice stays empty, so no half-made selection is left for a later game scene to pick up.
    EXPECT_EQ(MissionController::selectContractTemplate, nullptr);
    EXPECT_TRUE(Menu::Find("Missions/Notice"));
    EXPECT_TRUE(Menu::Find("Contracts"));
    // A press that starts a load shows this screen at once, as the test above checks, so its
    // absence means no load was begun.
    EXPECT_FALSE(Menu::Find("Loading"));
    EXPECT_FALSE(Menu::Find("Game"));

    // Opening a contract again hides the notice.
    menu.contracts()->OpenContract(menu.Contract(1));
    EXPECT_FALSE(Menu::Find("Missions/Notice"));
}

TEST(MenuGarage, ListsTheBoughtVehiclesInConfigurationOrderEachTimeItOpens) {
    Menu menu(true);
    menu.Open();
    GameObject* garage = GameObject::Find("Garage");
    EXPECT_EQ(garage, nullptr); // inactive
    GarageGUI* gui = nullptr;
    // Walks the world's own object list because a search by name skips the inactive Garage page.
    for (const auto& object : menu.test.world().objects())
        if (object && object->name == "Garage") gui = object->GetComponent<GarageGUI>();
    ASSERT_NE(gui, nullptr);

    gui->gameObject()->SetActive(true);
    menu.test.Step();
    auto items = Menu::Items<CarItem>("Garage");
    ASSERT_EQ(items.size(), 2u); // CraneTower is owned too, but has no vehicle entry
    EXPECT_EQ(Caption(items[0]), "Excavator");
    EXPECT_EQ(Picture(items[0]), "textures/cars/Excavator.png");
    EXPECT_EQ(Caption(items[1]), "Truck");
    EXPECT_FALSE(LockShown(items[0]));

    // Bought meanwhile: shown the next time the page opens, and nothing twice.
    menu.profile->AddCar("Bulldozer", false);
    // The page refills its list when it is enabled, so switching it off and on stands for leaving
    // and coming back. The step after it lets the frame finish before the cards are counted.
    gui->gameObject()->SetActive(false);
    gui->gameObject()->SetActive(true);
    menu.test.Step();
    EXPECT_EQ(Menu::Items<CarItem>("Garage").size(), 3u);
    // The page's own list must drop the old cards as well: three entries, not the two earlier ones
    // plus three new.
    EXPECT_EQ(gui->carItems.size(), 3u);
}

TEST(MenuGarage, TappingACardShowsThatMachineAndAPurchaseJoinsTheShowroom) {
    Menu menu(true);
    menu.Open();
    auto* showroom = platform::FindObjectOfType<Garage>();
    ASSERT_NE(showroom, nullptr);
    EXPECT_EQ(showroom->selected(), CarType::Excavator);
    EXPECT_FALSE(GameObject::Find("Showroom/Eye")->GetComponent<platform::Camera>()->enabled());
    // The scene gives the showroom a Bulldozer model, but ModelOf() returns null for it while the
    // profile does not own the vehicle.
    EXPECT_EQ(showroom->ModelOf(CarType::Bulldozer), nullptr);

    GarageGUI* gui = nullptr;
    for (const auto& object : menu.test.world().objects())
        if (object && object->name == "Garage") gui = object->GetComponent<GarageGUI>();
    ASSERT_NE(gui, nullptr);
    // Bought in the shop before the garage opens: its model stands when the page shows.
    menu.profile->AddCar("Bulldozer", false);
    gui->gameObject()->SetActive(true);
    menu.test.Step();
    EXPECT_NE(showroom->ModelOf(CarType::Bulldozer), nullptr);

    auto* eye = GameObject::Find("Showroom/Eye")->GetComponent<platform::Camera>();
    EXPECT_TRUE(eye->enabled()); // the page leaves the showroom in view

    auto items = Menu::Items<CarItem>("Garage");
    ASSERT_EQ(items.size(), 3u);
    // Cards follow the order of kCars, Excavator, Truck, Bulldozer, so index 2 is the new purchase
    // although it was bought last.
    items[2]->GetComponent<platform::Button>()->onClick.Invoke(); // Bulldozer
    EXPECT_EQ(showroom->selected(), CarType::Bulldozer);
    items[1]->GetComponent<platform::Button>()->onClick.Invoke(); // Truck
    EXPECT_EQ(showroom->selected(), CarType::Truck);
    gui->gameObject()->SetActive(false);
    // Checked without a step in between: the camera has to go off as soon as the page is disabled,
    // not a frame later.
    EXPECT_FALSE(eye->enabled()); // not drawn behind the other, opaque pages
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(MenuGarage, APlayerWhoOwnsNothingHasAnEmptyGarage) {
    Menu menu(true);
    // Emptied after the constructor's step, which reads the profile and would fill the list again,
    // and before Open(), so both the showroom and the page start with no vehicles.
    menu.profile->purchasedCars.clear();
    menu.Open();
    for (const auto& object : menu.test.world().objects())
        if (object && object->name == "Garage") object->SetActive(true);
    menu.test.Step();
    EXPECT_TRUE(Menu::Items<CarItem>("Garage").empty());
    // The showroom is part of the scene too, so this also covers a showroom that has no owned
    // machine to select.
    EXPECT_TRUE(TestWorld::Errors().empty());
}
