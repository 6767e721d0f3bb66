#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "platform/web/web_engine.h"

class QWebEnginePage;

namespace web {

// Connects every main-frame document of a page to the client, through relay.js and page_object.js.
// Texts travel as data and are never evaluated. The page owns it. UI thread only.
class Bridge : public QObject {
  Q_OBJECT

 public:
  Bridge(QWebEnginePage& page, std::function<void(const PageCall&)> on_call);

  void CallFunction(const std::string& name, const std::string& json);

  // For relay.js.
  Q_INVOKABLE void Receive(const QString& document_id, const QString& origin,
                           const QString& message);

 Q_SIGNALS:
  // An empty id addresses whichever document is shown.
  void MessageForPage(const QString& document_id, const QString& message);

 private:
  std::function<void(const PageCall&)> on_call_;
};

}  // namespace web
