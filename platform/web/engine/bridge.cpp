/*
 * Carries JSON messages between a page's scripts and the client over a web channel. A page's call
 * enters at Receive and goes to the client's handler together with a reply function. Replies and
 * the client's own calls both leave through the MessageForPage signal, told apart by the document
 * id.
 */
#include "platform/web/engine/bridge.h"

#include <glog/logging.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <utility>

namespace web {
namespace {

QString ReadResource(const char* name) {
  QFile file(name);
  // The program cannot go on without its built-in scripts, so a missing one ends it.
  CHECK(file.open(QIODevice::ReadOnly)) << name;
  return QString::fromUtf8(file.readAll());
}

void AddScript(QWebEnginePage& page, QWebEngineScript::ScriptWorldId world, const QString& source) {
  QWebEngineScript script;
  script.setWorldId(world);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(source);
  page.scripts().insert(script);
}

QString ToText(const QJsonObject& message) {
  return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

}  // namespace

Bridge::Bridge(QWebEnginePage& page, std::function<void(const PageCall&)> on_call)
    : QObject(&page), on_call_(std::move(on_call)) {
  auto* channel = new QWebChannel(this);
  channel->registerObject("bridge", this);
  // Only the application world gets the channel. The page's own scripts run in the main world,
  // isolated from it, and so cannot call Receive themselves.
  page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);
  AddScript(page, QWebEngineScript::ApplicationWorld,
            ReadResource(":/qtwebchannel/qwebchannel.js") + ReadResource(":/web/relay.js"));
  AddScript(page, QWebEngineScript::MainWorld, ReadResource(":/web/page_object.js"));
}

void Bridge::CallFunction(const std::string& name, const std::string& json) {
  Q_EMIT MessageForPage(
      "", ToText({{"name", QString::fromStdString(name)}, {"json", QString::fromStdString(json)}}));
}

void Bridge::Receive(const QString& document_id, const QString& origin, const QString& message) {
  // Text that isn't a JSON object becomes an empty one, and the call goes on with id 0 and an
  // empty name.
  const QJsonObject call = QJsonDocument::fromJson(message.toUtf8()).object();
  // The reply may be called long after this returns. The guarded pointer turns it into nothing
  // once the bridge is gone, and the copied document id keeps the answer from a document that has
  // been shown since.
  auto reply = [bridge = QPointer(this), document_id, id = call["id"].toInteger()](
                   bool success, const std::string& json) {
    if (!bridge) return;
    Q_EMIT bridge->MessageForPage(
        document_id,
        ToText({{"id", id}, {"success", success}, {"json", QString::fromStdString(json)}}));
  };
  on_call_({.name = call["name"].toString().toStdString(),
            .argument = call["json"].toString().toStdString(),
            // The web's word for "no origin".
            .origin = origin == "null" ? "" : origin.toStdString(),
            .reply = std::move(reply)});
}

}  // namespace web
