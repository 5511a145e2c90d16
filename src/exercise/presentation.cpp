// What an item shows: captions, the one or two pictures with their layout; and how an
// item's sound is found in the data file.
#include "content/cw_kalmira.h"
#include "exercise/kalmira_main_form.h"
#include "forms/render/painter.h"
#include "text/cp1250.h"

namespace kalmira {

void TKalmiraMainForm::ClearItem() {
  Picture2->Hide();
  Picture1->Free();
  Picture2->Free();
  LQuestion->Hide();
  LSecQuestion->Hide();
  LInitDescr->Hide();
  LBackDescr->Hide();
  ControlBar->HideClock();
  ControlBar->HideLoudspeaker();
}

void TKalmiraMainForm::ShowItem() {
  const CThisCwiczenie& t = Task();
  LabelPrzymiotnik->SetCaption(t.GetForm(0));
  LabelRzeczownik->SetCaption(t.GetForm(1));
  LInitDescr->SetCaption(t.InitDescr());
  LBackDescr->SetCaption(t.BackDescr());
  LQuestion->SetCaption(t.Question());
  LSecQuestion->SetCaption(t.SecQuestion());
  LayoutItem();

  RESDATFILE& dat = Scenario->DataFile;
  // The items of a level come round again pass after pass; another level's pictures are
  // not shown again soon.
  PictureCache->BeginLevel(Settings().Poziom);
  // A picture under neither name leaves its frame empty; nothing is reported.
  if (dat.FindEntry(t.Picture()) >= 0)
    Picture1->LoadJpgFromResDat(t.Picture(), dat);
  else
    Picture1->LoadJpgFromResDat(AlternativePictureName(t.Picture()), dat);
  if (dat.FindEntry(t.SecPicture()) >= 0) {
    if (!t.SecPicture().empty()) Picture2->LoadJpgFromResDat(t.SecPicture(), dat);
  } else if (const AnsiString alt = AlternativePictureName(t.SecPicture()); !alt.empty()) {
    Picture2->LoadJpgFromResDat(alt, dat);
  }
}

void TKalmiraMainForm::LayoutItem() {
  const int w = Width(), h = Height();
  const int side = w / 3;
  Picture1->setWidth(side);
  Picture1->setHeight(side);
  Picture1->setLeft(Settings().MaterialCw == 1 ? w / 9 : w / 4);
  Picture1->setTop((h - side) / 2 - side / 8);
  const int p1Left = Picture1->getLeft(), p1Top = Picture1->getTop();
  const int p1Width = Picture1->getWidth(), p1Height = Picture1->getHeight();

  LQuestion->SetWidth(p1Width);
  LQuestion->SetLeft(p1Left);
  LQuestion->SetTop(p1Top - LQuestion->Height() - 8);
  LabelPrzymiotnik->Font().SetSize(32);
  LabelPrzymiotnik->SetWidth(p1Width);
  LabelPrzymiotnik->SetLeft(p1Left);
  LabelPrzymiotnik->SetTop(p1Top + p1Height + 8);

  if (Settings().MaterialCw != 1) {
    LQuestion->Show();
    Picture1->Show();
    LBackDescr->SetLeft(p1Left + p1Width + w / 30);
    LBackDescr->Font().SetSize(32);
    LBackDescr->SetTop((p1Width - LBackDescr->Height()) / 2 + p1Top);
    LBackDescr->SetCaption(Task().BackDescr());
    LBackDescr->SetWidth(render::MeasureText(LBackDescr->Font().Spec(), LBackDescr->Caption()).cx);
    LBackDescr->Show();
    return;
  }

  Picture2->setWidth(p1Width);
  Picture2->setHeight(p1Height);
  Picture2->setLeft(p1Left + p1Width + w / 9);
  Picture2->setTop(p1Top);
  LSecQuestion->SetWidth(Picture2->getWidth());
  LSecQuestion->SetLeft(Picture2->getLeft());
  LSecQuestion->SetTop(Picture2->getTop() - LQuestion->Height() - 8);
  LabelRzeczownik->Font().SetSize(32);
  LabelRzeczownik->SetWidth(Picture2->getWidth());
  LabelRzeczownik->SetLeft(Picture2->getLeft());
  LabelRzeczownik->SetTop(Picture2->getTop() + Picture2->getHeight() + 8);
  LQuestion->Show();
  LSecQuestion->Show();
  Picture1->Show();
  Picture2->Show();
}

void TKalmiraMainForm::PlayItemSound(const AnsiString& name) {
  RESDATFILE& dat = Scenario->DataFile;
  // A name missing under both spellings plays nothing.
  if (dat.FindEntry(name) >= 0)
    dat.Play(name, SND_SYNC);
  else
    dat.Play(AlternativeSoundName(name), SND_SYNC);
}

}  // namespace kalmira
