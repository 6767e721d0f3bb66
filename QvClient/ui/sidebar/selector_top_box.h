#pragma once

#include "QvClient/data/channel/drama.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/controls.h"

// The heading of the side panel's detail pages: poster, title, tag line and the beginning of the
// introduction, with "简介" beside it, which the panel binds. UI thread only.
class CPlayerSelectorTopBox : public CCustomBaseBox {
 public:
  void SetData(const channel::DramaDescStruct& desc, const channel::DramaDetailStruct& detail);
  void Clear();
  // Edition A shows the beginning only, on one line.
  void SetDescriptionText(const WString& text);

 protected:
  std::string GetSkinFile() const override { return "ctx/PlayerSelectorTopUI.xml"; }
  bool InitBox() override;

 private:
  ui::Button* poster_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* tags_ = nullptr;
  ui::Label* desc_ = nullptr;
  channel::DramaDescStruct desc_copy_;
  channel::DramaDetailStruct detail_copy_;
  CPosterRequest poster_request_;
};

// The heading of the introduction page: poster, title, tag line and how far the drama has come.
class CPlayerShortDescTopBox : public CCustomBaseBox {
 public:
  void SetData(const channel::DramaDescStruct& desc, const channel::DramaDetailStruct& detail);

 protected:
  std::string GetSkinFile() const override { return "ctx/PlayerShotDescTopUI.xml"; }
  bool InitBox() override;

 private:
  ui::Button* poster_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::RichEdit* tags_ = nullptr;
  ui::Label* update_text_ = nullptr;
  channel::DramaDescStruct desc_copy_;
  channel::DramaDetailStruct detail_copy_;
  CPosterRequest poster_request_;
};

// Shows the drama's cover in `poster`, from the cache or after downloading its narrow copy.
void LoadDramaPoster(CPosterRequest& request, ui::Button& poster, const std::string& cover);
