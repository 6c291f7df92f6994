// The in-process server: registration entries, the class factory and DllCanUnloadNow.

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "shell/com_server.h"
#include "shell/connect.h"

namespace zazav::com {
namespace {

using namespace vbide;  // the contract the server answers

// Returns a key's default value, an empty string if it has none, or "<missing>" when the key
// cannot be opened, so absent keys and empty values stay apart.
std::string Default(reg::HKEY root, const std::string& path) {
  auto key = reg::Key::Open(root, path);
  return key ? key->GetString("").value_or("") : "<missing>";
}

TEST(ComServerTest, RegistrationWritesTheClassAndTheAddInEntriesAndRemovesThem) {
  // Registration writes a ProgID pointing at the CLSID, the CLSID's InprocServer32 path, the
  // project explorer class, and a per-user add-in entry with its names and LoadBehavior 1.
  ASSERT_EQ(RegisterServer("/opt/addin/ZazavUV6.so"), S_OK);
  EXPECT_EQ(Default(reg::HKEY_CLASSES_ROOT, "ZazavUV6.Connect\\CLSID"), kCLSID_Connect);
  EXPECT_EQ(
      Default(reg::HKEY_CLASSES_ROOT, std::string("CLSID\\") + kCLSID_Connect + "\\InprocServer32"),
      "/opt/addin/ZazavUV6.so");
  EXPECT_EQ(Default(reg::HKEY_CLASSES_ROOT, "ZazavUV6.udProjectExplorer\\CLSID"),
            kCLSID_udProjectExplorer);
  auto addin = reg::Key::Open(reg::HKEY_CURRENT_USER,
                              "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\ZazavUV6.Connect");
  ASSERT_TRUE(addin);
  EXPECT_EQ(addin->GetString("FriendlyName"), "Quarn Code for VB6");
  EXPECT_EQ(addin->GetString("Description"), "ZazavUV6 Code Description");
  EXPECT_EQ(addin->GetDword("LoadBehavior"), 1u);

  ASSERT_EQ(UnregisterServer(), S_OK);
  EXPECT_FALSE(reg::Key::Open(reg::HKEY_CURRENT_USER,
                              "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\ZazavUV6.Connect"));
  EXPECT_EQ(Default(reg::HKEY_CLASSES_ROOT, "ZazavUV6.Connect\\CLSID"), "<missing>");
  // Unregistering twice is no error.
  EXPECT_EQ(UnregisterServer(), S_OK);
}

TEST(ComServerTest, TheFactoryAnswersOnlyItsClassAndInterfaces) {
  // A nonzero starting value shows that a failing call clears the out pointer rather than leaving
  // it untouched.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(GetClassObject("{00000000-0000-0000-0000-000000000000}", kIID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  // The right class asked for any interface other than IClassFactory is refused, and a null out
  // pointer is refused before anything else.
  EXPECT_EQ(GetClassObject(kCLSID_Connect, kIID_IDTExtensibility, &object), E_NOINTERFACE);
  EXPECT_EQ(GetClassObject(kCLSID_Connect, kIID_IClassFactory, nullptr), E_POINTER);
  ASSERT_EQ(GetClassObject(kCLSID_Connect, kIID_IClassFactory, &object), S_OK);
  auto* factory = static_cast<IClassFactory*>(object);
  std::shared_ptr<IDTExtensibility> addin;
  // CreateInstance accepts only IDTExtensibility and leaves the out pointer empty when it refuses.
  EXPECT_EQ(factory->CreateInstance(kIID_IClassFactory, &addin), E_NOINTERFACE);
  EXPECT_FALSE(addin);

  // CanUnloadNow gives S_OK only while no Connect object is live and the server is not locked;
  // either hold makes it S_FALSE until released.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  ASSERT_EQ(factory->CreateInstance(kIID_IDTExtensibility, &addin), S_OK);
  EXPECT_EQ(Connect::LiveObjects(), 1);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  addin.reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);
  factory->LockServer(true);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  factory->LockServer(false);
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zazav::com
