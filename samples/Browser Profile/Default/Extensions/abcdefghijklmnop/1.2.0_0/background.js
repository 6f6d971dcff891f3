chrome.tabs.query({}, () => {});
