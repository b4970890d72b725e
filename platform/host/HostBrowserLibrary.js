// JavaScript the browser build links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // Drawing at a phone's full density (3 or more) costs nine times the pixels of 1 for little a
  // player can see; the game draws at most two pixels per CSS pixel (SDL asks this for the
  // density of its high-density window).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['maxPixelRatio'] || 2.0);
  },
});
