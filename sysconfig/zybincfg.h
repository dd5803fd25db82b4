// Handler of a profile registry: with no instance, the global profile
// registry of the machine.
#ifndef ZYBINCFG_H
#define ZYBINCFG_H


class Instance;

class ZYBCfgHandler {
 public:
  explicit ZYBCfgHandler(Instance* instance);
  virtual ~ZYBCfgHandler();

  Instance* getInstance() const;

 private:
  ZYBCfgHandler(const ZYBCfgHandler&) = delete;
  ZYBCfgHandler& operator=(const ZYBCfgHandler&) = delete;

  Instance* instance;
};

#endif
