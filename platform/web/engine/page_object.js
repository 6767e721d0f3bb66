// The page's side of the bridge. It runs among the page's own scripts and is not trusted; it talks
// to relay.js through events that carry JSON texts.
(() => {
  'use strict';

  const callbacks = new Map();
  const functions = new Map();
  let lastId = 0;

  function decode(text) {
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }

  window.addEventListener('bridge-to-page', (event) => {
    const {id, success, name, json} = JSON.parse(event.detail);
    if (name !== undefined) {
      functions.get(name)?.(decode(json));
      return;
    }
    const callback = callbacks.get(id);
    callbacks.delete(id);
    callback?.(decode(json), success);
  });

  window.NimCefWebInstance = {
    // Calls a function of the client. The callback gets (answer, success).
    call(name, argument, callback) {
      if (typeof argument === 'function') [argument, callback] = [undefined, argument];
      const id = ++lastId;
      if (callback) callbacks.set(id, callback);
      const detail = JSON.stringify({id, name, json: JSON.stringify(argument)});
      window.dispatchEvent(new CustomEvent('bridge-to-client', {detail}));
    },

    // Lets the client call `callback` by `name`.
    register(name, callback) {
      functions.set(name, callback);
    },
  };
})();
