// The menu scene's managers object carries both services managers, and loading the menu
// again leaves one of each.
#include "app/Game.h"
#include "engine/content/SceneLoader.h"
#include "ServicesFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(ServicesTest, TheMenuBringsOneAdManagerAndOnePlayServicesForTheWholeRun) {
  RegisterAllComponents();  // the menu holds the loader, its overlay and more
  SceneLoader::Install(engine);
  ASSERT_TRUE(engine.LoadSceneImmediately(0));
  AdManager* ads0 = AdManager::instance;
  PlayServices* play0 = PlayServices::instance;
  ASSERT_NE(ads0, nullptr);
  ASSERT_NE(play0, nullptr);
  RunSeconds(1);
  engine.LoadScene(0);  // back to the menu
  RunSeconds(1);
  EXPECT_EQ(engine.FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<PlayServices>().size(), 1u);
  EXPECT_EQ(AdManager::instance, ads0);
  EXPECT_EQ(PlayServices::instance, play0);
  EXPECT_TRUE(games->signedIn());
  size_t signIns = 0;
  for (auto& r : games->requests()) signIns += r.kind == LocalGamesService::Request::KIND::authenticate ? 1 : 0;
  EXPECT_EQ(signIns, 1u) << "the copies that came with the second load never reached the service";
  EXPECT_TRUE(ads->initialized());
}
