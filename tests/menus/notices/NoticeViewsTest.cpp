// The notices and small behaviours on the canvas: the consent dialog, game suggestions and
// linked apps, the version label, per-platform visibility, the Escape key and the pictures
// chosen by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "menus/I18nText.h"
#include "menus/notices/ConsentDialogController.h"
#include "menus/notices/GameSuggestionController.h"
#include "menus/notices/GlobalKeyInputHandler.h"
#include "menus/notices/LinkedAppButton.h"
#include "menus/notices/NewAppInformer.h"
#include "menus/notices/NoticeBuilders.h"
#include "menus/notices/PlatformDependendEnabler.h"
#include "menus/notices/SetButton.h"
#include "menus/notices/SetSprite.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::PlayerPrefs;
using engine::RuntimePlatform;
using engine::SceneObject;
using testing_support::TestWorld;

// Finds the object anywhere in the world by its name and taps the middle of its rectangle, then
// runs one frame so that the tap is handled before the caller looks at the result.
void Tap(TestWorld& test, const std::string& name) {
  auto* object = test.world.Find(name);
  // An ASSERT in a helper leaves just the helper. The calling test runs on, so a missing object
  // also shows up in the expectations that follow the tap.
  ASSERT_NE(object, nullptr) << name;
  test.world.input().Tap(object->GetComponent<engine::RectTransform>()->worldRect().center());
  test.Frames(1);
}

// One built dialog and the links it was asked to open. Build fills it in place and the link
// handler keeps a reference to it, so it must stay where it is, uncopied and unmoved, while the
// dialog can still be tapped.
struct ConsentDialog {
  SceneObject* object;
  ConsentDialogController* controller;
  std::vector<std::string> opened;
};

// The dialog with its links kept instead of opened; the fields are set before its start.
void Build(ConsentDialog& dialog, bool debugMode = false, bool showOnStart = true) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  dialog.object = &BuildConsentDialog(canvas);
  dialog.controller = dialog.object->GetComponent<ConsentDialogController>();
  dialog.controller->debugMode = debugMode;
  dialog.controller->showOnStart = showOnStart;
  dialog.controller->openURL = [&dialog](const std::string& url) {
    dialog.opened.push_back(url);
    return true;
  };
}

// The key depends on the screen set at the moment of the call, so the same static function answers
// differently before and after SetScreen.
TEST(ConsentDialog, ATouchScreenIsAskedToTapAcceptAWindowToClickIt) {
  EXPECT_STREQ(ConsentDialogController::TextKey(), ConsentDialogController::TEXT_KEY_CLICK);
  engine::Device::SetScreen({.touch = true});
  EXPECT_STREQ(ConsentDialogController::TextKey(), ConsentDialogController::TEXT_KEY_TOUCH);
  // The screen belongs to the whole process, not to a world, so the default one is put back for
  // the tests that follow.
  engine::Device::SetScreen({});
}

TEST(ConsentDialog, ShowsAtTheFirstStartAndAcceptingStoresTheConsentAndClosesIt) {
  TestWorld test;
  ConsentDialog dialog;
  Build(dialog);
  // Set after Build but before the first frame. Build leaves this field alone, and the address is
  // what the tap on the details must hand to openURL.
  dialog.controller->detailsLink = "https://privacy.example/rummy";
  test.Frames(30);  // more than the 0.33 s of growing
  EXPECT_EQ(dialog.object->localScale.x, 1);

  // Reading the details is no answer: the dialog stays at full size and the consent still reads 0.
  Tap(test, "Consent details");
  EXPECT_EQ(dialog.opened, std::vector<std::string>{"https://privacy.example/rummy"});
  EXPECT_EQ(dialog.object->localScale.x, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("zolb.user_consent"), 0);

  EXPECT_FALSE(adsdk::PartnerNetworkAdapter::HasConsent());
  // Tap runs a single frame, so the next two checks see the consent stored and passed on while the
  // dialog is still closing. Its size is checked after 30 more frames.
  Tap(test, "Consent accept");
  EXPECT_EQ(PlayerPrefs::GetInt("zolb.user_consent"), 1);
  EXPECT_TRUE(adsdk::PartnerNetworkAdapter::HasConsent()) << "the partner network learns of the consent at once";
  test.Frames(30);
  // Closed means shrunk to scale 0. The test does not expect the object to be inactive or
  // destroyed.
  EXPECT_EQ(dialog.object->localScale.x, 0);
}

TEST(ConsentDialog, NotNowClosesItForThisRunAndLeavesTheAnswerUnstored) {
  TestWorld test;
  ConsentDialog dialog;
  Build(dialog);
  test.Frames(30);
  // Makes sure the dialog was open first. Otherwise the scale of 0 further down would also fit a
  // dialog that had not been shown at all.
  ASSERT_EQ(dialog.object->localScale.x, 1);
  Tap(test, "Consent not now");
  test.Frames(30);
  EXPECT_EQ(dialog.object->localScale.x, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("zolb.user_consent"), 0) << "the stored value stays 0";
  EXPECT_FALSE(adsdk::PartnerNetworkAdapter::HasConsent());
  // The menu built again in the same run (back from a game) does not ask again.
  ConsentDialog again;
  // The second dialog lives in the same world beside the first. It is checked through its own
  // object, because a search by name could find either of the two.
  Build(again);
  test.Frames(30);
  EXPECT_EQ(again.object->localScale.x, 0);
  // The flag is static and outlives the world. Left set, it would keep the dialogs of later tests
  // in this process closed.
  ConsentDialogController::postponedThisRun = false;
}

// The five cases fit one rule: debug mode shows the dialog whatever else is set, and without it
// the dialog shows if showOnStart is set and the consent is not stored. So {true, true, false} is
// shown, while {false, false, false} is not.
TEST(ConsentDialog, ShowsAtStartOnlyUntilAcceptedOrInDebugMode) {
  struct Case {
    bool accepted, debugMode, showOnStart, shown;
  };
  const Case cases[] = {
      {false, false, true, true},  {true, false, true, false}, {true, true, true, true},
      {false, false, false, false}, {true, true, false, true},
  };
  for (const Case& c : cases) {
    TestWorld test;
    // Stored before the dialog is built, because the decision is made when the controller starts.
    if (c.accepted) PlayerPrefs::SetInt("zolb.user_consent", 1);
    ConsentDialog dialog;
    Build(dialog, c.debugMode, c.showOnStart);
    test.Frames(30);
    EXPECT_EQ(dialog.object->localScale.x, c.shown ? 1 : 0) << c.accepted << c.debugMode << c.showOnStart;
  }
}

TEST(NoticeSettings, AddressesComeFromTheEnvironmentOrTheirDefaults) {
  // One setting: the environment variable, the function that reads it, and the address expected
  // when the variable gives none. The fallback of the privacy page is worked out when the table is
  // built, so the assets directory must not change during the loop.
  struct Case {
    const char* variable;
    std::string (*read)();
    std::string fallback;
  };
  const Case cases[] = {
      {"RUMMY_PRIVACY_URL", ConsentDialogController::DefaultDetailsLink, ConsentDialogController::ShippedPrivacyPage()},
      {"RUMMY_VERSION_URL", NewAppInformer::DefaultServerUrl, NewAppInformer::DEFAULT_SERVER_URL},
  };
  for (const Case& c : cases) {
    // The last argument makes setenv replace a value that is already there, such as one inherited
    // from the shell.
    setenv(c.variable, "https://elsewhere.example/x", 1);
    EXPECT_EQ(c.read(), "https://elsewhere.example/x");
    setenv(c.variable, "", 1);
    EXPECT_EQ(c.read(), c.fallback);
    // Besides testing the unset case, this keeps the changed address away from later tests, since
    // the environment is shared by the whole process.
    unsetenv(c.variable);
    EXPECT_EQ(c.read(), c.fallback);
  }
}

TEST(ConsentDialog, DetailsOpenThePrivacyPageThatComesWithTheGame) {
  engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
  const std::string page = std::string(RUMMY_TEST_ASSETS) + "/" + ConsentDialogController::PRIVACY_PAGE;
  EXPECT_TRUE(std::filesystem::is_regular_file(page));
  // The path is normalised on the expected side too, so a test directory containing parts such as
  // ".." still compares equal.
  EXPECT_EQ(ConsentDialogController::ShippedPrivacyPage(), "file://" + std::filesystem::path(page).lexically_normal().string());
  // A folder name that is no part of an address as it stands is percent-encoded.
  engine::Resources::SetAssetsDirectory("/opt/my games/r\u00e9my");
  // The space becomes %20 and the accented letter, two bytes in UTF-8, becomes %C3%A9, while the
  // slashes stay. The third slash after "file:" is the start of the absolute path. The folder need
  // not exist, as only the text is compared.
  EXPECT_EQ(ConsentDialogController::ShippedPrivacyPage(), "file:///opt/my%20games/r%C3%A9my/privacy/privacy.html");
  // Puts the static directory back, or later tests would look for their pictures in the made-up
  // folder.
  engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
}

// A holder with children named by number, active as given, under a suggestion controller.
std::vector<SceneObject*> Suggestions(SceneObject& holder, const std::vector<bool>& active) {
  std::vector<SceneObject*> children;
  for (std::size_t i = 0; i < active.size(); ++i) {
    children.push_back(&SceneObject::Create(std::to_string(i), &holder));
    // The flags are set before the controller is added, because they are what it chooses from.
    children.back()->SetActive(active[i]);
  }
  return children;
}

// Reads the own flag of the children, so the result does not depend on whether their parents are
// active. The indices come out in ascending order.
std::vector<std::size_t> ActiveIndices(const std::vector<SceneObject*>& children) {
  std::vector<std::size_t> active;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->activeSelf()) active.push_back(i);
  return active;
}

TEST(GameSuggestionController, KeepsOneOfTheActiveChildrenAndOnlyIt) {
  // The flags the children start with and the indices that may be left active. An empty set means
  // that no child may be shown.
  struct Case {
    std::vector<bool> active;
    std::set<std::size_t> choosable;
  };
  const Case cases[] = {
      {{false, true, false}, {1}},  // exactly one active: that one
      {{false, false}, {}},         // none active: none shown
      {{true, false, true, true}, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    std::set<std::size_t> chosen;
    // One start shows one choice, so 40 seeds are gathered. With three candidates an even choice
    // misses a given one with a chance of (2/3)^40, about one in ten million, and fixed seeds give
    // the same result in each run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      TestWorld test;
      auto& holder = SceneObject::Create("Content");
      auto children = Suggestions(holder, c.active);
      // The callback fills in the fields before the controller starts, so its choice already uses
      // this seed.
      holder.AddComponentWith<GameSuggestionController>([&](GameSuggestionController& controller) {
        controller.contentParent = &holder;
        controller.random = zolb::core::Random(seed);
      });
      test.Frames(1);
      const auto active = ActiveIndices(children);
      ASSERT_EQ(active.size(), c.choosable.empty() ? 0u : 1u) << seed;
      chosen.insert(active.begin(), active.end());
    }
    EXPECT_EQ(chosen, c.choosable);  // every active child gets its chance, no other
  }
}

TEST(GameSuggestionsPanel, IsInactiveWithoutSuggestionsAndOtherwiseShowsOneThatLinksToItsStorePage) {
  TestWorld test;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& empty = BuildGameSuggestionsPanel(canvas);
  EXPECT_FALSE(empty.activeSelf());
  EXPECT_TRUE(empty.FindChild("Suggestions")->children().empty());
  // Removed so that the second panel, made by the same builder on the same canvas, stands alone.
  empty.Destroy();

  auto& panel = BuildGameSuggestionsPanel(
      canvas, {{"Suggest solitaire", "Solitaire", "com.example.solitaire"}, {"Suggest chess", "Chess", "com.example.chess"}});
  std::vector<std::string> opened;
  // The argument true takes in inactive buttons as well. Which suggestion will stay is not known
  // yet, so both links get the recording handler.
  for (auto* link : panel.GetComponentsInChildren<LinkedAppButton>(true))
    link->openURL = [&opened](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  test.Frames(2);
  const auto& buttons = panel.FindChild("Suggestions")->children();
  std::vector<SceneObject*> shown;
  for (const auto& button : buttons)
    if (button->activeSelf()) shown.push_back(button.get());
  ASSERT_EQ(shown.size(), 1u);
  Tap(test, shown[0]->name);
  // The choice is not seeded here, so the expected package follows from the name of the button
  // that was left.
  const std::string package = shown[0]->name == "Suggest chess" ? "com.example.chess" : "com.example.solitaire";
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=" + package});
}

TEST(LinkedAppButton, HidesItselfWithoutAPackageAndOpensTheStorePageOnEveryPlatform) {
  TestWorld test;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& none = engine::ui::CreateButton(canvas, "No app", "-");
  // Added with no fields set, so the link has no package. The check comes without a frame in
  // between: the button must hide while the component is being added.
  none.object().AddComponent<LinkedAppButton>();
  EXPECT_FALSE(none.object().activeSelf());

  auto& some = engine::ui::CreateButton(canvas, "Some app", "-");
  std::vector<std::string> opened;
  auto& link = some.object().AddComponentWith<LinkedAppButton>([&](LinkedAppButton& b) {
    b.androidPackage = "com.example.app";
    // Both ids are set, and the expected address is still built from the Android package alone.
    b.iOSAppId = "42";
    b.openURL = [&opened](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  });
  EXPECT_TRUE(some.object().activeSelf());
  link.OpenLink();
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.app"});
}

TEST(VersionLabel, ShowsTheAppVersionAndTheEngineVersionInBrackets) {
  TestWorld test;
  // Set before the label is built and its text filled in. A fixed value keeps the expected text
  // independent of the installed library.
  engine::Device::SetEngineVersion("SDL 2.26.5");
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto* label = BuildVersionLabel(canvas).GetComponent<engine::Text>();
  test.Frames(1);
  EXPECT_EQ(label->text, engine::Device::version() + " [SDL 2.26.5]");
}

TEST(PlatformDependendEnabler, ShowsItsObjectOnlyOnThePlatformsItIsMeantFor) {
  // The platform to pretend, the two flags, and whether the object must end up active.
  struct Case {
    RuntimePlatform platform;
    bool enableAndroid, enableIOS, active;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, true, false, true},
      {RuntimePlatform::Android, false, true, false},
      {RuntimePlatform::IPhonePlayer, false, true, true},
      {RuntimePlatform::IPhonePlayer, true, false, false},
      {RuntimePlatform::Other, true, true, false},  // a desktop, whatever the flags say
  };
  for (const Case& c : cases) {
    TestWorld test;
    auto& object = SceneObject::Create("Store badge");
    object.SetActive(!c.active);  // the behaviour decides, not the scene's flag
    object.AddComponentWith<PlatformDependendEnabler>([&](PlatformDependendEnabler& enabler) {
      enabler.platform = c.platform;
      enabler.enableAndroid = c.enableAndroid;
      enabler.enableIOS = c.enableIOS;
    });
    // No frame has run, so the flag must be right as soon as the component has been added.
    EXPECT_EQ(object.activeSelf(), c.active) << static_cast<int>(c.platform) << c.enableAndroid << c.enableIOS;
  }
  TestWorld test;
  auto& desktop = SceneObject::Create("On this machine");
  // No field is set, so the enabler goes by its own defaults, which must hide the object on the
  // desktop that runs the tests.
  desktop.AddComponent<PlatformDependendEnabler>();
  EXPECT_FALSE(desktop.activeSelf());
}

TEST(GlobalKeyInputHandler, RaisesOnEscapeInTheFrameTheKeyWentDown) {
  TestWorld test;
  auto& handler = SceneObject::Create("Keys").AddComponent<GlobalKeyInputHandler>();
  int escapes = 0;
  handler.onEscape.AddListener([&escapes] { ++escapes; });
  test.Frames(2);
  EXPECT_EQ(escapes, 0);
  test.world.input().KeyDown(engine::Key::Escape);
  test.Frames(1);
  EXPECT_EQ(escapes, 1);
  // No key release is sent, so these frames have the key still held. The count must stay at 1: the
  // event belongs to the press and does not repeat.
  test.Frames(2);
  EXPECT_EQ(escapes, 1);
}

struct AssetsWorld : TestWorld {
  // The base constructor runs first, so this directory is the one in force when the test body
  // starts to load pictures.
  AssetsWorld() { engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS); }
};

// Cuts the assets directory off by its length, without comparing it, so the sprite must have been
// loaded from there. A missing sprite gives "none", which lets the tables name that case as text.
std::string PathOf(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? sprite->path().substr(std::string(RUMMY_TEST_ASSETS).size()) : "none";
}

// In these cases the prefix runs through the last underscore: "btn_menu_Normal" gives "btn_menu_"
// and so "btn_menu_Hover". A name without an underscore, such as "play", has an empty prefix and
// gets the plain "Hover" and "Pressed" pictures.
TEST(SetButton, LoadsTheHoverAndPressedPicturesNamedAfterTheButtonsPrefix) {
  struct Case {
    const char* name;
    const char* hover;
    const char* pressed;
    const char* logged;
  };
  const Case cases[] = {
      {"btn_menu_Normal", "/Sprites/Buttons/@1x/btn_menu_Hover.png", "/Sprites/Buttons/@1x/btn_menu_Pressed.png",
       "btn_menu_Hover"},
      {"play", "/Sprites/Buttons/@1x/Hover.png", "/Sprites/Buttons/@1x/Pressed.png", "Hover"},
      {"Consent accept", "/Sprites/Buttons/@1x/Hover.png", "/Sprites/Buttons/@1x/Pressed.png", "Hover"},
      {"card_back_Normal", "none", "none", "card_back_Hover"},  // no such pictures
  };
  for (const Case& c : cases) {
    AssetsWorld test;
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto& button = engine::ui::CreateButton(canvas, c.name, "-");
    button.object().AddComponent<SetButton>();
    test.Frames(1);
    EXPECT_EQ(PathOf(button.hoverSprite), c.hover) << c.name;
    EXPECT_EQ(PathOf(button.pressedSprite), c.pressed) << c.name;
    const auto lines = test.log.Lines();
    // back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(lines.empty());
    // The hover name must be the very last line of the log, so anything logged later in that frame
    // would break this check.
    EXPECT_EQ(lines.back().text, c.logged);
  }
}

TEST(SetSprite, ShowsTheRibbonNamedLikeItsObject) {
  AssetsWorld test;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& ribbon = engine::ui::CreateImage(canvas, "ribbon_title", engine::Color::White());
  ribbon.object().AddComponent<SetSprite>();
  // Starts with a picture of its own, so the null at the end proves that SetSprite replaces the
  // old sprite even when it finds no file of that name.
  auto& missing = engine::ui::CreateImage(canvas, "ribbon_none", engine::Color::White(), engine::Sprite::RoundedRect(4));
  missing.object().AddComponent<SetSprite>();
  test.Frames(1);
  EXPECT_EQ(PathOf(ribbon.sprite), "/Sprites/Ribbons/@1x/ribbon_title.png");
  EXPECT_EQ(missing.sprite, nullptr);
}

// What the builders put on the screen exists: every picture named by an object, every text as a
// key of the text table.
TEST(NoticeBuilders, EveryPictureAndTextTheyNameExists) {
  // Both variables take precedence over LANG, so they must go before LANG can choose English for
  // the text check below.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  AssetsWorld test;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  BuildNewAppNotice(canvas);
  BuildVersionLabel(canvas);
  // The title is itself a key of the text table, so this label can pass the same check as the
  // fixed ones.
  BuildGameSuggestionsPanel(canvas, {{"Suggest", "game_suggestions", "com.example.game"}});
  BuildConsentDialog(canvas);
  test.Frames(2);
  int buttons = 0;
  for (auto* setter : canvas.GetComponentsInChildren<SetButton>(true)) {
    auto* button = setter->object().GetComponent<engine::Button>();
    EXPECT_NE(button->hoverSprite, nullptr) << setter->object().name;
    EXPECT_NE(button->pressedSprite, nullptr) << setter->object().name;
    ++buttons;
  }
  // Guards the loop above, which would pass without checking anything if no button carried a
  // SetButton.
  EXPECT_GE(buttons, 4);
  for (auto* setter : canvas.GetComponentsInChildren<SetSprite>(true))
    EXPECT_NE(setter->object().GetComponent<engine::Image>()->sprite, nullptr) << setter->object().name;

  std::set<std::string> english;
  // Collects the translated texts, not the keys: a label whose key is missing from the table would
  // show something outside this set.
  for (const auto& [key, text] : I18nText::I18N().at(engine::SystemLanguage::English)) english.insert(text);
  for (auto* label : canvas.GetComponentsInChildren<I18nText>(true)) {
    const auto& text = label->object().GetComponent<engine::Text>()->text;
    EXPECT_TRUE(english.contains(text)) << label->object().name << ": " << text;
  }
}

}  // namespace
