#include "QvClient/installer/uninstall_info.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(UninstallInfo, OnlyASoundAnswerGrantsTheGift) {
  EXPECT_EQ(
      *ReadUninstallCancelVIPResponse(R"({"code":"0000","data":{"flag":true,"days":7}})").record(),
      (UninstallCancelResult{true, 7}));
  EXPECT_TRUE(ReadUninstallCancelVIPResponse(R"({"code":"1001","data":{"flag":true,"days":7}})")
                  .IsRefused());
  for (const char* body : {"", "{}", R"({"code":"0000","data":null})",
                           R"({"code":"0000","data":{"flag":true,"days":"7"}})"}) {
    EXPECT_TRUE(ReadUninstallCancelVIPResponse(body).IsFailed()) << body;
  }
}

}  // namespace
}  // namespace installer
