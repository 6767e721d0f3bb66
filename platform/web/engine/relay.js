// The client's side of the bridge. It runs in a script world of its own, where the page can neither
// reach the channel nor change its origin.
(() => {
  'use strict';

  // An answer that comes after a navigation must not reach the next document.
  const documentId = crypto.getRandomValues(new Uint32Array(4)).join('-');

  const connected = new Promise((resolve) => {
    new QWebChannel(qt.webChannelTransport, ({objects: {bridge}}) => {
      bridge.MessageForPage.connect((addressee, detail) => {
        if (addressee !== '' && addressee !== documentId) return;
        window.dispatchEvent(new CustomEvent('bridge-to-page', {detail}));
      });
      resolve(bridge);
    });
  });

  window.addEventListener('bridge-to-client', ({detail}) => {
    connected.then((bridge) => bridge.Receive(documentId, self.origin, String(detail)));
  });
})();
